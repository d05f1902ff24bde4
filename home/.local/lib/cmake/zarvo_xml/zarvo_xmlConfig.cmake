# zarvo_xml package: imported targets
#   zarvo_xml::zarvo_xml  the module, linked directly (include path included)
#   zarvo_xml::headers    the public header alone, for run-time loading

####### Expanded from @PACKAGE_INIT@ by configure_package_config_file() #######
####### Any changes to this file will be overwritten by the next CMake run ####
####### The input file was zarvo_xmlConfig.cmake.in                            ########

get_filename_component(PACKAGE_PREFIX_DIR "${CMAKE_CURRENT_LIST_DIR}/../../../" ABSOLUTE)

macro(set_and_check _var _file)
  set(${_var} "${_file}")
  if(NOT EXISTS "${_file}")
    message(FATAL_ERROR "File or directory ${_file} referenced by variable ${_var} does not exist !")
  endif()
endmacro()

macro(check_required_components _NAME)
  foreach(comp ${${_NAME}_FIND_COMPONENTS})
    if(NOT ${_NAME}_${comp}_FOUND)
      if(${_NAME}_FIND_REQUIRED_${comp})
        set(${_NAME}_FOUND FALSE)
      endif()
    endif()
  endforeach()
endmacro()

####################################################################################

include("${CMAKE_CURRENT_LIST_DIR}/zarvo_xmlTargets.cmake")

# The imported target links the mingw import library (libzarvo_xml.dll.a).
# Hosts built with Microsoft's toolchain, or clang-cl, link the short-import
# zarvo_xml.lib beside it instead.
if(WIN32 AND (MSVC OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC"))
  get_filename_component(_zarvo_libdir "${CMAKE_CURRENT_LIST_DIR}/../.."
    ABSOLUTE)
  get_target_property(_zarvo_configurations zarvo_xml::zarvo_xml
    IMPORTED_CONFIGURATIONS)
  foreach(_zarvo_configuration IN LISTS _zarvo_configurations)
    set_property(TARGET zarvo_xml::zarvo_xml
      PROPERTY IMPORTED_IMPLIB_${_zarvo_configuration}
      "${_zarvo_libdir}/zarvo_xml.lib")
  endforeach()
  unset(_zarvo_libdir)
  unset(_zarvo_configurations)
  unset(_zarvo_configuration)
endif()
check_required_components(zarvo_xml)
