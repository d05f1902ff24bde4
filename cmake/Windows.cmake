# Windows settings of the module: the exports come from the .def file alone
# (undecorated, ordinals 1 and 2), the file is zarvo_xml.dll, and the C and
# C++ runtimes are linked in. Two import libraries go beside it:
#   zarvo_xml.lib        short-import format, made from the .def file, for
#                        Microsoft's linker and lld-link (on 32-bit also under
#                        /SAFESEH, which refuses the GNU-style import members);
#   libzarvo_xml.dll.a   the GNU-style library of the mingw-w64 linker, for
#                        mingw hosts.
target_sources(zarvo_xml PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/host/zarvo_xml.def)
set_target_properties(zarvo_xml PROPERTIES
  PREFIX ""
  IMPORT_PREFIX "lib"
  IMPORT_SUFFIX ".dll.a"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
  ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
target_link_options(zarvo_xml PRIVATE -static -Wl,--no-undefined)

# The LLVM tools that make the MSVC import library and the MSVC-ABI test
# hosts (scripts/install-deps windows installs them).
find_program(ZARVO_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
find_program(ZARVO_CLANG NAMES clang-14 clang REQUIRED)
find_program(ZARVO_LLD_LINK NAMES lld-link-14 lld-link REQUIRED)

# The machine of the import libraries: i386 for the 32-bit DLL,
# i386:x86-64 for the x64 one.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ZARVO_DLLTOOL_MACHINE i386:x86-64)
else()
  set(ZARVO_DLLTOOL_MACHINE i386)
endif()

set(ZARVO_MSVC_IMPORT_LIBRARY ${CMAKE_BINARY_DIR}/lib/zarvo_xml.lib)
add_custom_command(OUTPUT ${ZARVO_MSVC_IMPORT_LIBRARY}
  COMMAND ${ZARVO_LLVM_DLLTOOL} -m ${ZARVO_DLLTOOL_MACHINE}
    -d ${CMAKE_CURRENT_SOURCE_DIR}/host/zarvo_xml.def
    -l ${ZARVO_MSVC_IMPORT_LIBRARY}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/host/zarvo_xml.def VERBATIM)
add_custom_target(zarvo_xml_msvc_import DEPENDS ${ZARVO_MSVC_IMPORT_LIBRARY})
# Building the DLL builds both of its import libraries.
add_dependencies(zarvo_xml zarvo_xml_msvc_import)

# Test programs and examples run beside the DLL, so LoadLibrary finds it.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
