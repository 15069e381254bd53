#pragma once
// The program's version, as the headers of its result files and the run log name it.
namespace vellamy {

const char* ProgramVersion();

}  // namespace vellamy
