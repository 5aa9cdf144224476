# `cmake --install` and the packages. An installed program is read-only and relocatable: it finds what
# ships with it relative to its executable (TREVOLAN_SHIPPED_FROM_PROGRAM) and writes only into the
# user's data folder.
#
#   Linux:  <prefix>/bin/trevolan
#           <prefix>/share/trevolan/bin/…, <prefix>/share/trevolan/dok/…
#           <prefix>/share/applications/trevolan.desktop
#           <prefix>/share/icons/hicolor/<side>x<side>/apps/trevolan.png
#           <prefix>/share/metainfo/com.kestrova.trevolan.metainfo.xml
#   macOS:  Trevolan.app, with the shipped files in Contents/Resources
#
# CPack makes a .deb on Linux (its dependencies: the shared libraries the program links, Qt and
# libzip among them, found by dpkg-shlibdeps) and a disk image on macOS (scripts/package-macos.sh).

include(GNUInstallDirs)

if(APPLE)
    set(TREVOLAN_SHIPPED_FROM_PROGRAM "../Resources")
    install(TARGETS trevolan BUNDLE DESTINATION .)
else()
    set(trevolan_data_dir "${CMAKE_INSTALL_DATADIR}/trevolan")
    file(RELATIVE_PATH TREVOLAN_SHIPPED_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
         "${CMAKE_INSTALL_FULL_DATADIR}/trevolan")
    install(TARGETS trevolan RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    foreach(rel IN LISTS TREVOLAN_SHIPPED_FILES)
        get_filename_component(rel_dir "${rel}" DIRECTORY)
        install(FILES "${TREVOLAN_SHIPPED_DIR}/${rel}" DESTINATION "${trevolan_data_dir}/${rel_dir}")
    endforeach()
    install(FILES "${PROJECT_SOURCE_DIR}/packaging/linux/trevolan.desktop"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    foreach(side IN LISTS TREVOLAN_ICON_SIZES)
        install(FILES "${TREVOLAN_ICON_DIR}/hicolor/${side}x${side}/apps/trevolan.png"
                DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps")
    endforeach()
    set(TREVOLAN_RELEASE_DATE "" CACHE STRING "The release date of this version (YYYY-MM-DD) for the metainfo")
    set(release_date "${TREVOLAN_RELEASE_DATE}")
    if(NOT release_date)
        # The configure day; SOURCE_DATE_EPOCH makes it reproducible.
        string(TIMESTAMP release_date "%Y-%m-%d" UTC)
    endif()
    set(metainfo "${PROJECT_BINARY_DIR}/packaging/${TREVOLAN_BUNDLE_IDENTIFIER}.metainfo.xml")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/linux/metainfo.xml.in" "${metainfo}" @ONLY)
    install(FILES "${metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()
set_property(SOURCE "${PROJECT_SOURCE_DIR}/core/CFolderLayout.cpp" APPEND PROPERTY COMPILE_DEFINITIONS
             "TREVOLAN_SHIPPED_FROM_PROGRAM=\"${TREVOLAN_SHIPPED_FROM_PROGRAM}\"")

# Packages only for the project itself, not for a build that takes it in as a part.
if(PROJECT_SOURCE_DIR STREQUAL CMAKE_SOURCE_DIR)
    set(TREVOLAN_PACKAGE_CONTACT "Kestrova <support@kestrova.com>" CACHE STRING
        "Who answers for the packages (the .deb's Maintainer)")
    set(CPACK_PACKAGE_NAME "trevolan")
    set(CPACK_PACKAGE_VENDOR "Kestrova")
    set(CPACK_PACKAGE_CONTACT "${TREVOLAN_PACKAGE_CONTACT}")
    set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keeps the navigation data of flight-simulator add-ons up to date")
    string(CONCAT CPACK_PACKAGE_DESCRIPTION
        "Trevolan shows the AIRAC cycle installed in each X-Plane add-on, downloads the newest cycle "
        "from the vendor's data server and installs it into the selected products, keeping a backup of "
        "what it replaces.")
    set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.kestrova.com/")
    if(APPLE)
        set(CPACK_GENERATOR "DragNDrop")
        set(CPACK_DMG_VOLUME_NAME "Trevolan")
        set(CPACK_PACKAGE_FILE_NAME "Trevolan-${PROJECT_VERSION}")
    else()
        set(CPACK_GENERATOR "DEB")
        set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
        set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
        set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
        # Every dependency is a shared library the program links (Qt, libzip): dpkg-shlibdeps names
        # them with their versions. The program runs no archive tool.
    endif()
    include(CPack)
endif()
