# What `cmake --install` puts into a prefix: the mktree tool (bin/mktree), the component's shared
# library (libmkTreeView70.so), the shared platform library it stands on (libmkTreePlatform.so:
# every platform layer and the Qt backend), every public header, a CMake package (find_package(mkTreeView CONFIG) ->
# mkTreeView::mkTreeView, mkTreeView::Qt) and pkg-config files (mkTreeView, mkTreeView-qt). The
# layers' static libraries are not installed: a program must hold one copy of the platform, the
# one its component library uses.
include(CMakePackageConfigHelpers)

# mkTreeView::Qt names the Qt backend; it lives in the platform library, with Qt Widgets.
add_library(mkTreeViewQt INTERFACE)
target_link_libraries(mkTreeViewQt INTERFACE mkTreePlatform Qt6::Widgets)

# Names inside the build match the installed ones, so examples read the same either way.
add_library(mkTreeView::mkTreeView ALIAS mkTreeView70)
add_library(mkTreeView::Qt ALIAS mkTreeViewQt)
add_library(mkTreeView::Platform ALIAS mkTreePlatform)

foreach(layer ${MKTREE_PLATFORM_LAYERS})
  get_target_property(source_dir ${layer} SOURCE_DIR)
  install(DIRECTORY ${source_dir}/include/ DESTINATION ${MKTREE_INSTALL_INCLUDEDIR}
          FILES_MATCHING PATTERN "*.h")
endforeach()
set_target_properties(mkTreeView70 PROPERTIES EXPORT_NAME mkTreeView)
set_target_properties(mkTreePlatform PROPERTIES EXPORT_NAME Platform)
set_target_properties(mkTreeViewQt PROPERTIES EXPORT_NAME Qt)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/package/include/ DESTINATION ${MKTREE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h")

install(TARGETS mkTreeView70 mkTreePlatform mkTreeViewQt
  EXPORT mkTreeViewTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The tool finds the libraries beside it in the prefix, wherever the prefix lies.
file(RELATIVE_PATH MKTREE_BIN_TO_LIB /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
set_target_properties(mktree PROPERTIES INSTALL_RPATH "$ORIGIN/${MKTREE_BIN_TO_LIB}")
install(TARGETS mktree RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(MKTREE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/mkTreeView)
install(EXPORT mkTreeViewTargets NAMESPACE mkTreeView:: DESTINATION ${MKTREE_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/mkTreeViewConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/mkTreeViewConfig.cmake
  INSTALL_DESTINATION ${MKTREE_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/mkTreeViewConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/mkTreeViewConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/mkTreeViewConfigVersion.cmake
        DESTINATION ${MKTREE_CMAKE_DIR})

# The pkg-config files find the prefix from where they lie, so a prefix can be moved or chosen at
# install time (cmake --install --prefix).
file(RELATIVE_PATH MKTREE_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(pc mkTreeView mkTreeView-qt)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
