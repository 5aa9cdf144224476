# Lays the files that an installed program has beside its executable: bin/ (catalogue, deployment
# values example) and dok/ (manual, licence texts). The build leaves a runnable program folder.

file(GLOB_RECURSE TREVOLAN_DIST_FILES CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/dist" "${PROJECT_SOURCE_DIR}/dist/*")
set(TREVOLAN_DIST_OUTPUTS "")
foreach(rel IN LISTS TREVOLAN_DIST_FILES)
    set(out "${TREVOLAN_PROGRAM_DIR}/${rel}")
    add_custom_command(OUTPUT "${out}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/dist/${rel}" "${out}"
        DEPENDS "${PROJECT_SOURCE_DIR}/dist/${rel}"
        COMMENT "Laying ${rel} into the program folder")
    list(APPEND TREVOLAN_DIST_OUTPUTS "${out}")
endforeach()
add_custom_target(trevolan_program_folder ALL DEPENDS ${TREVOLAN_DIST_OUTPUTS})
add_dependencies(trevolan trevolan_program_folder)

# The build's program folder is portable: the built program keeps its settings, logs and downloads in it.
# (The macOS bundle is laid out as an installed one and keeps them in the user's data folder.)
if(NOT APPLE)
    configure_file("${CMAKE_CURRENT_LIST_DIR}/portable.in" "${TREVOLAN_PROGRAM_DIR}/portable" COPYONLY)
endif()
