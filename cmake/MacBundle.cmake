# The macOS application bundle Trevolan.app: its Info.plist and the list of the files it holds are made
# on every system, so that both can be tested anywhere (build/macos/); on macOS the program is built as
# that bundle, with the shipped files in Contents/Resources and the icon drawn at build time.

set(TREVOLAN_BUNDLE_IDENTIFIER "com.kestrova.trevolan")
set(TREVOLAN_INFO_PLIST "${PROJECT_BINARY_DIR}/macos/Info.plist")
configure_file("${PROJECT_SOURCE_DIR}/packaging/macos/Info.plist.in" "${TREVOLAN_INFO_PLIST}" @ONLY)

# Relative to Trevolan.app; the program is Contents/MacOS/Trevolan (OUTPUT_NAME).
set(bundle_files "Contents/Info.plist" "Contents/MacOS/Trevolan" "Contents/Resources/Trevolan.icns")
foreach(rel IN LISTS TREVOLAN_SHIPPED_FILES)
    list(APPEND bundle_files "Contents/Resources/${rel}")
endforeach()
list(SORT bundle_files)
string(REPLACE ";" "\n" bundle_text "${bundle_files}")
trevolan_write_if_changed("${PROJECT_BINARY_DIR}/macos/bundle-files.txt" "${bundle_text}\n")

if(APPLE)
    # CMake fills in nothing more: the file is complete already.
    set_target_properties(trevolan PROPERTIES MACOSX_BUNDLE_INFO_PLIST "${TREVOLAN_INFO_PLIST}")
    set(TREVOLAN_BUNDLE_ICNS "${TREVOLAN_SHIPPED_DIR}/Trevolan.icns")
endif()
