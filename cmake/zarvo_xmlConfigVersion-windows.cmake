# Version of the zarvo_xml package of the Windows archive: that of the build
# in x86/ or x64/ that the host's pointer size selects (see
# zarvo_xmlConfig.cmake beside this file); unsuitable for any other size.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_zarvo_architecture x64)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_zarvo_architecture x86)
else()
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
  return()
endif()
get_filename_component(_zarvo_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
include("${_zarvo_root}/${_zarvo_architecture}/lib/cmake/zarvo_xml/zarvo_xmlConfigVersion.cmake")
unset(_zarvo_root)
unset(_zarvo_architecture)
