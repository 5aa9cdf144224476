# Pictures and translation catalogues, embedded as the resource bundles "dockwidgets" and "lang".
#
# The pictures are drawn by tools/imagegen and committed under resources/images; the bundle's .qrc is
# written from whatever pictures are there, so adding a picture needs no edit here.

# Writes a generated file only when its text changed, so an unchanged bundle is not rebuilt.
function(trevolan_write_if_changed path text)
    file(WRITE "${path}.tmp" "${text}")
    configure_file("${path}.tmp" "${path}" COPYONLY)
endfunction()

file(GLOB TREVOLAN_IMAGE_FILES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/images/*.png")
set(dockwidgets_qrc "${PROJECT_BINARY_DIR}/resources/dockwidgets.qrc")
set(qrc_text "<RCC>\n  <qresource prefix=\"/\">\n")
if(EXISTS "${PROJECT_SOURCE_DIR}/resources/images/Trevolan.ico")
    string(APPEND qrc_text "    <file alias=\"Trevolan.ico\">${PROJECT_SOURCE_DIR}/resources/images/Trevolan.ico</file>\n")
    string(APPEND qrc_text "    <file alias=\"images/Trevolan.ico\">${PROJECT_SOURCE_DIR}/resources/images/Trevolan.ico</file>\n")
endif()
foreach(image IN LISTS TREVOLAN_IMAGE_FILES)
    get_filename_component(image_name "${image}" NAME)
    string(APPEND qrc_text "    <file alias=\"images/${image_name}\">${image}</file>\n")
endforeach()
string(APPEND qrc_text "  </qresource>\n</RCC>\n")
trevolan_write_if_changed("${dockwidgets_qrc}" "${qrc_text}")

# Catalogues: lrelease turns the .ts sources into .qm at build time; both are embedded under ":/lang".
set(TREVOLAN_TS_FILES
    "${PROJECT_SOURCE_DIR}/resources/lang/en_us.ts"
    "${PROJECT_SOURCE_DIR}/resources/lang/de_de.ts")
# The lrelease of the Qt this builds with, so the .qm files are in the format that Qt reads.
set(TREVOLAN_QM_FILES "")
file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/resources/lang")
foreach(ts IN LISTS TREVOLAN_TS_FILES)
    get_filename_component(base "${ts}" NAME_WE)
    set(qm "${PROJECT_BINARY_DIR}/resources/lang/${base}.qm")
    add_custom_command(OUTPUT "${qm}"
        COMMAND Qt${QT_VERSION_MAJOR}::lrelease "${ts}" -qm "${qm}"
        DEPENDS "${ts}"
        VERBATIM)
    list(APPEND TREVOLAN_QM_FILES "${qm}")
endforeach()
add_custom_target(trevolan_translations DEPENDS ${TREVOLAN_QM_FILES})

set(lang_qrc "${PROJECT_BINARY_DIR}/resources/lang.qrc")
set(qrc_text "<RCC>\n  <qresource prefix=\"/lang\">\n")
foreach(ts IN LISTS TREVOLAN_TS_FILES)
    get_filename_component(base "${ts}" NAME_WE)
    string(APPEND qrc_text "    <file alias=\"${base}.qm\">${PROJECT_BINARY_DIR}/resources/lang/${base}.qm</file>\n")
    string(APPEND qrc_text "    <file alias=\"${base}.ts\">${ts}</file>\n")
endforeach()
string(APPEND qrc_text "  </qresource>\n</RCC>\n")
trevolan_write_if_changed("${lang_qrc}" "${qrc_text}")
set_source_files_properties("${lang_qrc}" PROPERTIES OBJECT_DEPENDS "${TREVOLAN_QM_FILES}")

set(TREVOLAN_RESOURCE_FILES "${dockwidgets_qrc}" "${lang_qrc}")

# lupdate runs only on demand: `cmake --build build --target trevolan_lupdate`.
add_custom_target(trevolan_lupdate
    COMMAND Qt${QT_VERSION_MAJOR}::lupdate -no-obsolete ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/core
            ${PROJECT_SOURCE_DIR}/diagnostics ${PROJECT_SOURCE_DIR}/model
            ${PROJECT_SOURCE_DIR}/engine ${PROJECT_SOURCE_DIR}/selfupdate ${PROJECT_SOURCE_DIR}/ui ${PROJECT_SOURCE_DIR}/cli
            -ts ${TREVOLAN_TS_FILES}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    COMMENT "Updating the translation catalogues")
