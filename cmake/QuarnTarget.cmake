# quarn_target(<name> <grammar> <output.c>
#              [DEFINES <header>] [VERBOSE <report>] [GUARDS <guard.c>]
#              [OPTIONS <option>...])
#
# Generates the C parser <output.c> from the grammar file <grammar> with
# quarn, as a custom command that runs again whenever the grammar, the
# quarn program or one of its skeleton files changes.
#
#   DEFINES <header>   also write the token-definition header (quarn -d)
#   VERBOSE <report>   also write the state report (quarn -v)
#   GUARDS <guard.c>   for a %semantic_parser grammar: the guard functions,
#                      which quarn writes as <base>.grd, are placed here;
#                      the attribute file <base>.atr, which the parser and
#                      the guards include, is placed beside both
#   OPTIONS ...        further options for quarn, such as -l or -t
#
# Relative paths are taken from the current source directory for the
# grammar and from the current binary directory for the outputs.
#
# quarn names the header, the report and the semantic-mode files from the
# first eight characters of the parser's name before its first '.', and
# writes them into the directory it runs in.  So that any output name
# works, and two grammars never write the same file, quarn runs in a
# working directory of the target's own and the results are copied to the
# requested names.
#
# Results, in the caller's scope:
#   <name>_OUTPUTS        every file listed above that the target produces
#   <name>_OUTPUT_SOURCE  <output.c>
#   <name>_OUTPUT_HEADER  <header>, when DEFINES is given
#   <name>_OUTPUT_REPORT  <report>, when VERBOSE is given
#   <name>_OUTPUT_GUARDS  <guard.c>, when GUARDS is given
# and a custom target <name> that brings the outputs up to date.  List the
# outputs among the sources of the executable or library that compiles
# them; the custom target serves dependencies from other directories.
#
# The program and its skeletons come from QUARN_EXECUTABLE (a target
# name or a path) and QUARN_SKELETONS (a list of files), which the quarn
# package sets.

# One optional output of quarn_target: the quarn flag that asks for it
# (or ""), the file quarn writes in its working directory, and where the
# caller wants it.  Extends the caller's flags, outputs and copies, and
# sets wanted_path.
macro(_quarn_extra_output flag produced wanted)
  if(NOT "${flag}" STREQUAL "")
    list(APPEND flags ${flag})
  endif()
  get_filename_component(wanted_path "${wanted}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  list(APPEND outputs "${wanted_path}")
  list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy "${produced}" "${wanted_path}")
endmacro()

function(quarn_target name grammar output)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "DEFINES;VERBOSE;GUARDS" "OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quarn_target(${name}): unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(option IN LISTS arg_OPTIONS)
    if(option MATCHES "^-[^-]*[dvyo]")
      message(FATAL_ERROR "quarn_target(${name}): give -o, -d and -v through the "
                          "output, DEFINES and VERBOSE arguments, not OPTIONS")
    endif()
  endforeach()
  if(NOT QUARN_EXECUTABLE)
    message(FATAL_ERROR "quarn_target(${name}): QUARN_EXECUTABLE is not set")
  endif()

  get_filename_component(grammar "${grammar}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(output "${output}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  get_filename_component(output_name "${output}" NAME)
  get_filename_component(output_dir "${output}" DIRECTORY)

  # The base name quarn derives from a bare output name.
  string(FIND "${output_name}" "." dot)
  if(dot GREATER_EQUAL 0)
    string(SUBSTRING "${output_name}" 0 ${dot} base)
  else()
    set(base "${output_name}")
  endif()
  string(SUBSTRING "${base}" 0 8 base)

  set(work_dir "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/quarn_${name}.dir")
  file(MAKE_DIRECTORY "${work_dir}")
  set(flags)
  set(outputs "${output}")
  set(copies COMMAND ${CMAKE_COMMAND} -E copy "${output_name}" "${output}")

  if(DEFINED arg_DEFINES)
    _quarn_extra_output(-d "${base}.h" "${arg_DEFINES}")
    set(${name}_OUTPUT_HEADER "${wanted_path}" PARENT_SCOPE)
  endif()
  if(DEFINED arg_VERBOSE)
    _quarn_extra_output(-v "${base}.out" "${arg_VERBOSE}")
    set(${name}_OUTPUT_REPORT "${wanted_path}" PARENT_SCOPE)
  endif()
  if(DEFINED arg_GUARDS)
    _quarn_extra_output("" "${base}.grd" "${arg_GUARDS}")
    set(${name}_OUTPUT_GUARDS "${wanted_path}" PARENT_SCOPE)
    # The parser and the guards include the attribute file by its bare
    # name, so it goes beside each of them.
    get_filename_component(guards_dir "${wanted_path}" DIRECTORY)
    _quarn_extra_output("" "${base}.atr" "${output_dir}/${base}.atr")
    if(NOT guards_dir STREQUAL output_dir)
      _quarn_extra_output("" "${base}.atr" "${guards_dir}/${base}.atr")
    endif()
  elseif(EXISTS "${grammar}")
    file(STRINGS "${grammar}" semantic REGEX "%semantic_parser")
    if(semantic)
      message(WARNING "quarn_target(${name}): ${grammar} seems to declare "
                      "%semantic_parser; give GUARDS <file.c> to compile its guards")
    endif()
  endif()

  set(depends "${grammar}" ${QUARN_SKELETONS})
  if(TARGET ${QUARN_EXECUTABLE})
    list(APPEND depends ${QUARN_EXECUTABLE})
  endif()
  foreach(variable QUARN_SIMPLE QUARN_HAIRY)
    if(DEFINED ENV{${variable}})
      list(APPEND depends "$ENV{${variable}}")
    endif()
  endforeach()

  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${QUARN_EXECUTABLE} ${flags} ${arg_OPTIONS} -o "${output_name}" "${grammar}"
    ${copies}
    WORKING_DIRECTORY "${work_dir}"
    DEPENDS ${depends}
    COMMENT "Generating ${output_name} from ${grammar} with quarn"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${outputs})

  set(${name}_OUTPUTS "${outputs}" PARENT_SCOPE)
  set(${name}_OUTPUT_SOURCE "${output}" PARENT_SCOPE)
endfunction()
