# Turns a folder of UTF-8 text files into one C++ source: each file becomes a
# raw string literal named by its file name, so the texts are kept exactly as
# written and nothing is escaped by hand. Used for the manual's pages and its
# stored example outputs.
# Run as: cmake -DTEXT_DIR=... -DOUTPUT=... -DHEADER=... -DNAMESPACE=... -P EmbedTextFiles.cmake

set(delimiter "QWTEXT")
file(GLOB textFiles "${TEXT_DIR}/*.txt")
list(SORT textFiles)
set(body "")
foreach(textFile IN LISTS textFiles)
  get_filename_component(name "${textFile}" NAME_WE)
  file(READ "${textFile}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${textFile} holds the text that would end its raw string: )${delimiter}\"")
  endif()
  string(APPEND body "      {\"${name}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()

set(source "// Made by cmake/EmbedTextFiles.cmake from ${TEXT_DIR}; do not edit.\n")
string(APPEND source "#include \"${HEADER}\"\n\n")
string(APPEND source "namespace ${NAMESPACE} {\n\n")
string(APPEND source "const std::vector<std::pair<std::string_view, std::string_view>>& Files() {\n")
string(APPEND source "  static const std::vector<std::pair<std::string_view, std::string_view>> files = {\n")
string(APPEND source "${body}")
string(APPEND source "  };\n  return files;\n}\n\n}  // namespace ${NAMESPACE}\n")
file(WRITE "${OUTPUT}" "${source}")
