#----------------------------------------------------------------
# Generated CMake target import file for configuration "Release".
#----------------------------------------------------------------

# Commands may need to know the format version.
set(CMAKE_IMPORT_FILE_VERSION 1)

# Import target "zarvo_xml::zarvo_xml" for configuration "Release"
set_property(TARGET zarvo_xml::zarvo_xml APPEND PROPERTY IMPORTED_CONFIGURATIONS RELEASE)
set_target_properties(zarvo_xml::zarvo_xml PROPERTIES
  IMPORTED_LOCATION_RELEASE "${_IMPORT_PREFIX}/lib/libzarvo_xml.so.1.0.0"
  IMPORTED_SONAME_RELEASE "libzarvo_xml.so.1"
  )

list(APPEND _cmake_import_check_targets zarvo_xml::zarvo_xml )
list(APPEND _cmake_import_check_files_for_zarvo_xml::zarvo_xml "${_IMPORT_PREFIX}/lib/libzarvo_xml.so.1.0.0" )

# Commands beyond this point should not need to know the version.
set(CMAKE_IMPORT_FILE_VERSION)
