# Windows settings of the module: the exports come from the .def file alone
# (undecorated, ordinals 1 and 2), the file is zarvo_xml.dll beside its
# import library zarvo_xml.lib, and the C and C++ runtimes are linked in.
target_sources(zarvo_xml PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/host/zarvo_xml.def)
set_target_properties(zarvo_xml PROPERTIES
  PREFIX ""
  IMPORT_PREFIX ""
  IMPORT_SUFFIX ".lib"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
target_link_options(zarvo_xml PRIVATE -static -Wl,--no-undefined)

# Test programs and examples run beside the DLL, so LoadLibrary finds it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
