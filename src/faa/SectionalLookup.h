#pragma once
// SectionalLookup: the FAA's VFR sectional charts: the editions published
// now (from the FAA's VFR charts page), the chart that covers a position (a
// built-in table of chart outlines), and the download of one chart file.

#include <string>
#include <vector>

namespace SectionalLookup {

// The charts as "name|edition|zip address|PDF address|next edition", one per name; empty with a message.
std::vector<std::string> Charts(std::string& error);
// The 37 chart outlines as "name|lon,lat lon,lat ...".
std::vector<std::string> Outlines();
// The point lies inside the closed polygon (even-odd rule on plain coordinates).
bool Inside(double x, double y, const std::vector<double>& xs, const std::vector<double>& ys);
// The names of the charts whose outline holds the position, nearest outline centre first.
std::vector<std::string> Covering(double latitude, double longitude);
// Downloads one chart file that must begin with the marker; false with a
// message. Dots show progress on standard output; Ctrl+C raises CancelledException.
bool SaveTo(const std::string& address, const std::string& file, const std::string& marker, std::string& error);

}  // namespace SectionalLookup
