# Installing kavo flow (cmake --install) and its Debian package (cpack).
# An installed tree is bin/kavo-flow with its data in share/: the desktop
# file, the hicolor icons and the bundled sounds in share/kavo-flow, which
# the program finds from its own location, so any prefix works.
include(GNUInstallDirs)

install(TARGETS kavo-flow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/dk.quorrel.kavovoice.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/ConnectionTest.m4a
        DESTINATION ${CMAKE_INSTALL_DATADIR}/kavo-flow)
install(DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavo-flow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dictation and pointer gestures for the Linux desktop")
set(CPACK_PACKAGE_DESCRIPTION
    "kavo flow lives in the system tray. Hold or tap an Alt or Ctrl key, speak, and the text lands in the field you were typing in (transcribed by OpenAI with your own key). Shake the pointer or draw two circles to open, raise or hide an app or press a shortcut.")
set(CPACK_PACKAGE_CONTACT "kavo flow <kavo-flow@users.noreply.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES ON)
# What the linker sees comes from dpkg-shlibdeps; what is loaded at run
# time is named here: the recorder's and player's GStreamer plugins (pulsesrc,
# level, mp4mux and the AAC encoder), Qt's SVG image plugin for the symbols,
# and the desktop schemas read for reduce motion.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-libav, libqt6svg6, gsettings-desktop-schemas")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager | keepassxc, at-spi2-core")
include(CPack)
