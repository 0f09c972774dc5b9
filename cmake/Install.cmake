# `cmake --install build --prefix P`: the game, its built assets and the desktop integration files,
# where the freedesktop conventions put them. The installed binary finds its assets relative to itself.
include(GNUInstallDirs)

set(INWARD_APP_ID com.quillfen.Inward)
install(TARGETS inward RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The contact sheets are for people reviewing the art; the icons go to the icon theme instead.
install(DIRECTORY ${INWARD_ASSET_DIR}/ DESTINATION ${INWARD_INSTALL_ASSETS_DIR}
  PATTERN "contact_sheet*" EXCLUDE
  PATTERN "Icons" EXCLUDE)
install(DIRECTORY ${INWARD_ASSET_DIR}/Icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/${INWARD_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/${INWARD_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/desktop/${INWARD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${INWARD_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
