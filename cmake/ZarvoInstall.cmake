# cmake/ZarvoInstall.cmake
# Installs the module the way hosts consume it: the public header, the
# module (on Windows the DLL and its import library), a CMake package with
# the imported targets zarvo_xml::zarvo_xml and zarvo_xml::headers, and a
# pkg-config file for the native build.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZARVO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zarvo_xml)

# The headers alone, for hosts that load the module at run time.
add_library(zarvo_xml_headers INTERFACE)
target_include_directories(zarvo_xml_headers INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# zarvo/document.hpp loads the module with dlopen where that is a library.
target_link_libraries(zarvo_xml_headers INTERFACE ${CMAKE_DL_LIBS})
set_target_properties(zarvo_xml_headers PROPERTIES EXPORT_NAME headers)
add_library(zarvo_xml::headers ALIAS zarvo_xml_headers)

# Linking the module: the imported target carries the include path.
target_include_directories(zarvo_xml INTERFACE
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(zarvo_xml INTERFACE ${CMAKE_DL_LIBS})  # document.hpp
if(NOT WIN32)
  # The interface is fixed by slot order; the major version names it.
  set_target_properties(zarvo_xml PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endif()
add_library(zarvo_xml::zarvo_xml ALIAS zarvo_xml)

install(TARGETS zarvo_xml zarvo_xml_headers EXPORT zarvo_xmlTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zarvo
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")
install(EXPORT zarvo_xmlTargets
  NAMESPACE zarvo_xml::
  DESTINATION ${ZARVO_CMAKE_DIR})

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/zarvo_xmlConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zarvo_xmlConfig.cmake
  INSTALL_DESTINATION ${ZARVO_CMAKE_DIR})
# Same major version: the slot table and the exports are unchanged.
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/zarvo_xmlConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/zarvo_xmlConfig.cmake
  ${PROJECT_BINARY_DIR}/zarvo_xmlConfigVersion.cmake
  DESTINATION ${ZARVO_CMAKE_DIR})

if(NOT WIN32)
  # Relocatable: the prefix is found from the .pc file's own place.
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(ZARVO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  else()
    file(RELATIVE_PATH ZARVO_PC_UP "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
    string(REGEX REPLACE "/$" "" ZARVO_PC_UP "${ZARVO_PC_UP}")
    set(ZARVO_PC_PREFIX "\${pcfiledir}/${ZARVO_PC_UP}")
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/zarvo_xml.pc.in
    ${PROJECT_BINARY_DIR}/zarvo_xml.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/zarvo_xml.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

# The MSVC import library and the export listing it was made from, beside
# the mingw import library.
if(WIN32)
  install(FILES ${ZARVO_MSVC_IMPORT_LIBRARY}
    ${PROJECT_SOURCE_DIR}/host/zarvo_xml.def
    DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# The documents keep the layout of the sources, so that every link in them
# resolves in the installed copy too: README.md and docs/ beside examples/
# and copies of the files the documents point to.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR}
  FILES_MATCHING PATTERN "*.md")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples DESTINATION ${CMAKE_INSTALL_DOCDIR}
  PATTERN "CMakeLists.txt" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/examples/edit_attribute/CMakeLists.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/edit_attribute)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/zarvo
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/include)
install(FILES ${PROJECT_SOURCE_DIR}/host/zarvo_xml.def
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/host)
install(FILES ${PROJECT_SOURCE_DIR}/bench/RESULTS.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/bench)
