# zarvo_xml package of the Windows archive, which holds a 32-bit and an x64
# build of the module, each a complete package in x86/ and x64/ beside this
# folder's lib/. The host's pointer size picks the one it can load: 4 bytes
# x86/, 8 bytes x64/. That package gives the imported targets
#   zarvo_xml::zarvo_xml  the module, linked directly (include path included)
#   zarvo_xml::headers    the public header alone, for run-time loading
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_zarvo_architecture x64)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_zarvo_architecture x86)
else()
  set(zarvo_xml_FOUND FALSE)
  set(zarvo_xml_NOT_FOUND_MESSAGE
    "zarvo_xml: no build for a pointer size of '${CMAKE_SIZEOF_VOID_P}' (enable a language first)")
  return()
endif()
get_filename_component(_zarvo_root "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
include("${_zarvo_root}/${_zarvo_architecture}/lib/cmake/zarvo_xml/zarvo_xmlConfig.cmake")
set(zarvo_xml_ARCHITECTURE ${_zarvo_architecture})
unset(_zarvo_root)
unset(_zarvo_architecture)
