# Installed layout and the Debian package (cpack -G DEB in the build tree).
#
#   bin/q7config                       the program
#   lib/q7config/libq7soundbackend.so  the sound players, loaded when the first sound plays
#   lib/q7config/libq7pointerdesktop.so the GNOME and Plasma pointer back-ends, loaded when such
#                                      a session's pointer settings are first used
#   share/q7config/modules/            shipped data, read-only: setting/ (the factory and
#                                      first-start settings), i18n/, media/, macro/, img/
#                                      (the rendered skins, tools/CMakeLists.txt)
#   lib/udev/rules.d/70-q7config.rules the mouse's hidraw nodes for the user at the seat
#   share/applications, share/icons, share/metainfo, share/man/man1, share/doc/q7config
#
# Installed, the program keeps the user's files under $XDG_DATA_HOME/q7config
# (shell/platform/runtimefolder.h). The UI documents are compiled in and not installed.
include(GNUInstallDirs)
set(Q7_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS q7config RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS q7soundbackend q7pointerdesktop LIBRARY DESTINATION ${Q7_PROGRAM_MODULE_SUBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/modules/ DESTINATION ${CMAKE_INSTALL_DATADIR}/q7config/modules
        PATTERN qml EXCLUDE PATTERN .gitkeep EXCLUDE)
install(FILES ${Q7_PACKAGING}/70-q7config.rules DESTINATION lib/udev/rules.d)
install(FILES ${Q7_PACKAGING}/q7config.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${Q7_PACKAGING}/q7config.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${Q7_PACKAGING}/q7config.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        RENAME org.q7config.configurator.metainfo.xml)

# Manual page and changelog go compressed, as Debian wants them (-n: no time stamp, so the
# package builds the same twice).
set(Q7_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
foreach(doc q7config.1 changelog)
  add_custom_command(OUTPUT ${Q7_PACKAGING_OUT}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${Q7_PACKAGING_OUT}
    COMMAND gzip -9n -c ${Q7_PACKAGING}/${doc} > ${Q7_PACKAGING_OUT}/${doc}.gz
    DEPENDS ${Q7_PACKAGING}/${doc})
  list(APPEND Q7_COMPRESSED_DOCS ${Q7_PACKAGING_OUT}/${doc}.gz)
endforeach()
add_custom_target(q7docs ALL DEPENDS ${Q7_COMPRESSED_DOCS})
install(FILES ${Q7_PACKAGING_OUT}/q7config.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${Q7_PACKAGING_OUT}/changelog.gz ${Q7_PACKAGING}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME q7config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Q7 Configurator developers <q7config@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configurator for the Q7 gaming mouse")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sets up the Q7 USB gaming mouse: the functions of its sixteen button\n\
slots, macros, report rate, DPI stages and their colours, lighting\n\
effects, ten profiles, and the desktop's pointer settings. Includes the\n\
udev rule that lets the user at the seat open the mouse, and a virtual\n\
mouse to try the program without the hardware.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not show: the documents' QML modules, the SVG image plugin that
# draws the window's icon, and the sound plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml-module-qtquick2, qml-module-qtquick-window2, libqt5svg5, libqt5multimedia5-plugins, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${Q7_PACKAGING}/postinst ${Q7_PACKAGING}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
# The packaged files belong to root, whoever builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
