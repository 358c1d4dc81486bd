/*
 * Puts into words two things the loader leaves behind: how many rows came from the file, and which
 * codec complained, if any. Missing rows are looked at first and the codec then only changes the
 * wording; with every row read, the complaint alone decides, and without one the report is empty.
 */
#include "damage_report.h"

#include <cstring>

namespace {

std::string Count(uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string DamageReport(const ImageLoader& loader) {
  const char* codec = loader.codecComplaint;
  uint32_t whole = loader.rowsFromFile;
  if (whole < loader.height) {
    uint64_t missing = loader.height - whole;
    std::string read =
        " after " + std::to_string(whole) + " of " + Count(loader.height, "row", "rows");
    // With 60 of 100 rows and no complaint: "the file ends after 60 of 100 rows; the 40 rows after
    // them are missing (zero)".
    std::string rest =
        "; the " + Count(missing, "row", "rows") + " after them " + (missing == 1 ? "is " : "are ");
    if (codec == nullptr) return "the file ends" + read + rest + "missing (zero)";
    return std::string(codec) + " stopped" + read + " (its message above says why)" + rest +
           "missing or incomplete";
  }
  if (codec == nullptr) return "";
  // libjpeg makes up data it lacks and carries on, so a full row count does not prove its picture
  // whole.
  if (std::strcmp(codec, "libjpeg") == 0) {
    return "libjpeg reported the data damaged (its warning above says how) and filled in what "
           "was missing";
  }
  return std::string(codec) +
         " reported the file damaged after the picture's last row (its message above says how); "
         "the picture is whole";
}
