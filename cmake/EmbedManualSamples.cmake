# Turns the stored example outputs of the manual (src/manual/samples/*.txt)
# into one C++ source: each file becomes a raw string literal, so the texts
# are kept exactly as written and nothing is escaped by hand.
# Run as: cmake -DSAMPLES_DIR=... -DOUTPUT=... -P EmbedManualSamples.cmake

set(delimiter "QWSAMPLE")
file(GLOB sampleFiles "${SAMPLES_DIR}/*.txt")
list(SORT sampleFiles)
set(body "")
foreach(sampleFile IN LISTS sampleFiles)
  get_filename_component(word "${sampleFile}" NAME_WE)
  file(READ "${sampleFile}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${sampleFile} holds the text that ends the raw string: )${delimiter}\"")
  endif()
  string(APPEND body "    {\"${word}\", R\"${delimiter}(${text})${delimiter}\"},\n")
endforeach()

set(source "// Made by cmake/EmbedManualSamples.cmake from src/manual/samples/*.txt; do not edit.\n")
string(APPEND source "#include \"manual/samples/ManualSampleTexts.h\"\n\n")
string(APPEND source "namespace ManualSampleTexts {\n\n")
string(APPEND source "const std::vector<std::pair<std::string_view, std::string_view>>& Files() {\n")
string(APPEND source "  static const std::vector<std::pair<std::string_view, std::string_view>> files = {\n")
string(APPEND source "${body}")
string(APPEND source "  };\n  return files;\n}\n\n}  // namespace ManualSampleTexts\n")

file(WRITE "${OUTPUT}" "${source}")
