# Lays the files that ship with the program into the build's shipped folder (TREVOLAN_SHIPPED_DIR):
# bin/ (catalogue, deployment values example, help texts) and dok/ (licence texts; the manual is made
# there by tools/manual). On Linux that is the program folder beside the executable, and the build
# leaves a runnable, portable program folder; on macOS it is Contents/Resources of the bundle.
#
# TREVOLAN_SHIPPED_FILES lists them all, relative to that folder: the install rules and the bundle take
# exactly these.

set(TREVOLAN_DEPLOY_INI "" CACHE FILEPATH
    "The vendor's deployment values (deploy.ini), shipped as bin/deploy.ini when set")

file(GLOB_RECURSE TREVOLAN_DIST_FILES CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/dist" "${PROJECT_SOURCE_DIR}/dist/*")
set(TREVOLAN_DIST_OUTPUTS "")
foreach(rel IN LISTS TREVOLAN_DIST_FILES)
    set(out "${TREVOLAN_SHIPPED_DIR}/${rel}")
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/dist/${rel}" "${out}"
        DEPENDS "${PROJECT_SOURCE_DIR}/dist/${rel}"
        COMMENT "Laying ${rel} into the program folder")
    list(APPEND TREVOLAN_DIST_OUTPUTS "${out}")
endforeach()
set(TREVOLAN_SHIPPED_FILES ${TREVOLAN_DIST_FILES} "dok/Manual.pdf" "dok/Manual_de.pdf")
if(TREVOLAN_DEPLOY_INI)
    set(out "${TREVOLAN_SHIPPED_DIR}/bin/deploy.ini")
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${TREVOLAN_DEPLOY_INI}" "${out}"
        DEPENDS "${TREVOLAN_DEPLOY_INI}"
        COMMENT "Laying the vendor's bin/deploy.ini into the program folder")
    list(APPEND TREVOLAN_DIST_OUTPUTS "${out}")
    list(APPEND TREVOLAN_SHIPPED_FILES "bin/deploy.ini")
endif()
list(SORT TREVOLAN_SHIPPED_FILES)
add_custom_target(trevolan_program_folder ALL DEPENDS ${TREVOLAN_DIST_OUTPUTS})
add_dependencies(trevolan trevolan_program_folder)

# The build's program folder is portable: the built program keeps its settings, logs and downloads in it.
# (The macOS bundle is laid out as an installed one and keeps them in the user's data folder.)
if(NOT APPLE)
    configure_file("${CMAKE_CURRENT_LIST_DIR}/portable.in" "${TREVOLAN_PROGRAM_DIR}/portable" COPYONLY)
endif()
