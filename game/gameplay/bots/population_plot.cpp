// The population's picture: two charts over the level number, the pass rate
// on top and the mean knock-backs below, one line per skill band and a
// heavier one for all bots. Written as SVG text, which any browser opens.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/gameplay/bots/population.h"

namespace brisk {
namespace {

constexpr double kWidth = 960, kHeight = 760;
// The left margin holds the tick labels and the right one the legend, which leaves 960 - 70 - 170
// = 720 units of width for the charts.
constexpr double kLeft = 70, kRight = 170, kTop = 70;
// The gap holds the upper chart's level labels, up to 38 units below its edge, and the lower
// chart's title, 14 units above its own.
constexpr double kChartHeight = 280, kGap = 80;

// From the weakest band (warm) to the strongest (cool).
constexpr const char* kBandColours[kSkillBands] = {"#D1495B", "#EDAE49", "#66A182", "#00798C", "#30638E"};

// Maps levels and values to picture coordinates. PopulationPlot fills the fields by position, so
// their order matters.
struct Chart {
  double top;
  double low, high;  // the value range of the y axis
  int firstLevel, lastLevel;
  double X(int level) const {
    // A range of one level would divide by zero; with a span of 1 its single point sits on the
    // left edge. For levels 1 to 30 the span is 29, which puts level 1 at x 70 and level 30 at x
    // 790.
    const int span = std::max(lastLevel - firstLevel, 1);
    return kLeft + (kWidth - kLeft - kRight) * (level - firstLevel) / span;
  }
  // SVG's y grows downwards, so the share is turned over: low lands on the bottom edge and high on
  // the top. With top 100 and a range of 0 to 1, the value 0.75 gives 100 + 280 * 0.25 = 170. The
  // range must not be empty, or this divides by zero.
  double Y(double value) const { return top + kChartHeight * (1 - (value - low) / (high - low)); }
};

// Positions use the raw values and scale changes only the printed labels: a pass rate of 0.3 with
// scale 100 and unit "%" reads "30%".
std::string Axes(const Chart& c, const std::string& title, double step, const char* unit, double scale) {
  std::string s = fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="title">{}</text>)", kLeft, c.top - 14, title);
  s += "\n";
  // Repeated adding of a step such as 0.1 gathers rounding error, and the small slack keeps the
  // topmost line when the sum ends a hair above high.
  for (double v = c.low; v <= c.high + 1e-9; v += step) {
    const double y = c.Y(v);
    s += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" class="grid"/>)", kLeft, y,
                     kWidth - kRight, y);
    s += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="tick" text-anchor="end">{:g}{}</text>)", kLeft - 8,
                     y + 4, std::round(v * scale * 10) / 10, unit);
    s += "\n";
  }
  // A long range labels every fifth level so that the numbers do not run together, and its last
  // level is labelled in any case: levels 1 to 40 get 1, 6, 11 and so on to 36, then 40.
  const int every = c.lastLevel - c.firstLevel > 30 ? 5 : 1;
  for (int level = c.firstLevel; level <= c.lastLevel; ++level) {
    if ((level - c.firstLevel) % every != 0 && level != c.lastLevel) continue;
    s += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="tick" text-anchor="middle">{}</text>)", c.X(level),
                     c.top + kChartHeight + 18, level);
  }
  s += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="tick" text-anchor="middle">level</text>)",
                   (kLeft + kWidth - kRight) / 2, c.top + kChartHeight + 38);
  s += "\n";
  return s;
}

std::string Line(const Chart& c, const std::vector<std::pair<int, double>>& points, const char* colour, double width) {
  // Without points the path would have no data, so nothing is drawn for this line.
  if (points.empty()) return {};
  std::string path;
  // The first point starts the path with M and the others join it with L. A level that has no
  // point is simply bridged by a straight line.
  for (const auto& [level, value] : points)
    path += fmt::format("{}{:.1f},{:.1f}", path.empty() ? "M" : " L", c.X(level), c.Y(value));
  std::string s = fmt::format(R"(<path d="{}" fill="none" stroke="{}" stroke-width="{:g}"/>)", path, colour, width);
  // The dots mark the levels that have data. They also make a lone point visible, since a path
  // with only a starting point draws no stroke.
  for (const auto& [level, value] : points)
    s += fmt::format(R"(<circle cx="{:.1f}" cy="{:.1f}" r="{:g}" fill="{}"/>)", c.X(level), c.Y(value),
                     width + 0.8, colour);
  return s + "\n";
}

std::string Legend(const PopulationReport& report) {
  std::string s;
  const double x = kWidth - kRight + 20;
  double y = kTop + 10;
  s += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="tick">skill band</text>)", x, y);
  s += "\n";
  // Runs from the strongest band down. A band without bots is still listed, with a count of 0,
  // though it has no line in the charts.
  for (int band = kSkillBands - 1; band >= 0; --band) {
    int bots = 0;
    for (const PopulationBot& b : report.bots) bots += SkillBand(b.skill) == band;
    y += 22;
    s += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" stroke="{}" stroke-width="2.5"/>)", x,
                     y - 4, x + 24, y - 4, kBandColours[band]);
    s += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="tick">{} ({})</text>)", x + 30, y, SkillBandName(band),
                     bots);
    s += "\n";
  }
  y += 22;
  s += fmt::format(R"(<line x1="{:.1f}" y1="{:.1f}" x2="{:.1f}" y2="{:.1f}" stroke="#222" stroke-width="4"/>)", x,
                   y - 4, x + 24, y - 4);
  s += fmt::format(R"(<text x="{:.1f}" y="{:.1f}" class="tick">all bots</text>)", x + 30, y);
  return s + "\n";
}

}  // namespace

std::string PopulationPlot(const PopulationReport& report) {
  const PopulationOptions& o = report.options;
  std::string s = fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="{:g}" height="{:g}" viewBox="0 0 {:g} {:g}">)", kWidth,
      kHeight, kWidth, kHeight);
  s += "\n<style>text{font-family:sans-serif;fill:#333}.title{font-size:16px;font-weight:bold}"
       ".tick{font-size:12px}.grid{stroke:#ddd;stroke-width:1}</style>\n";
  // SVG has no background of its own, so this white sheet goes in first and everything later is
  // drawn over it.
  s += fmt::format(R"(<rect width="{:g}" height="{:g}" fill="#fff"/>)", kWidth, kHeight);
  s += "\n";
  s += fmt::format(R"(<text x="{:.1f}" y="28" class="title">{} bots of graded skill, levels {} to {}, seed {})"
                   R"(</text>)",
                   kLeft, o.bots, o.firstLevel, o.lastLevel, o.seed);
  s += fmt::format(R"(<text x="{:.1f}" y="46" class="tick">first try of each level; skills spread evenly)"
                   R"( over {:g}..{:g}; {:g}% take the second chance once a level</text>)",
                   kLeft, std::round(o.skillLow * 1000) / 1000, std::round(o.skillHigh * 1000) / 1000,
                   std::round(o.reviveShare * 1000) / 10);
  s += "\n";

  // Knock-backs: the axis reaches past the highest band's mean, in whole steps.
  double mostKnocks = 0;
  // Looking at the bands alone is enough: the mean over all bots lies between the band means and
  // cannot pass the highest.
  for (int level = o.firstLevel; level <= o.lastLevel; ++level)
    for (int band = 0; band < kSkillBands; ++band)
      mostKnocks = std::max(mostKnocks, Figures(report, level, false, band).knockBacks);
  // A highest mean of 2.3 gives steps of 0.5 and a top of 2.5; 5.2 gives steps of 1 and a top of
  // 6; 9.1 gives steps of 2 and a top of 10. Without any knock-backs the top is still two steps,
  // 1, which keeps the chart's range from being empty.
  const double knockStep = mostKnocks > 8 ? 2 : mostKnocks > 4 ? 1 : 0.5;
  const double knockTop = std::max(knockStep * 2, std::ceil(mostKnocks / knockStep) * knockStep);

  const Chart pass{kTop + 30, 0, 1, o.firstLevel, o.lastLevel};
  const Chart knocks{pass.top + kChartHeight + kGap, 0, knockTop, o.firstLevel, o.lastLevel};
  s += Axes(pass, "Pass rate", 0.1, "%", 100);
  s += Axes(knocks, "Knock-backs per try", knockStep, "", 1);
  // The extra round past the last band stands for all bots. It comes last so that its heavier line
  // lies over the others, and it must not index kBandColours.
  for (int band = 0; band <= kSkillBands; ++band) {
    const bool all = band == kSkillBands;
    std::vector<std::pair<int, double>> passRates, knockBacks;
    for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
      const LevelFigures f = Figures(report, level, false, all ? -1 : band);
      // A band without bots on this level gets no point; its zero means would otherwise show as a
      // pass rate of 0.
      if (f.bots == 0) continue;
      passRates.emplace_back(level, f.passRate);
      knockBacks.emplace_back(level, f.knockBacks);
    }
    const char* colour = all ? "#222" : kBandColours[band];
    const double width = all ? 3.5 : 2;
    s += Line(pass, passRates, colour, width);
    s += Line(knocks, knockBacks, colour, width);
  }
  s += Legend(report);
  s += "</svg>\n";
  return s;
}

}  // namespace brisk
