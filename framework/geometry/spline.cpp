#include "framework/geometry/spline.h"

#include <algorithm>
#include <cmath>

#include "framework/geometry/spline_point.h"
#include "platform/log/log.h"
#include "platform/records/record.h"
#include "platform/resources/component_types.h"
#include "platform/scene/object.h"

namespace tessaro::spline {

using platform::Vec3;

namespace {

const platform::Logger kSplineLog{"Spline"};

const bool kSplineRegistered = [] {
  platform::ComponentTypes::Register<Spline>("Spline");
  return true;
}();

// Shared by every spline so that collecting control points allocates nothing.
std::vector<SplinePoint*>& Scratch() {
  static std::vector<SplinePoint*> points = [] {
    std::vector<SplinePoint*> v;
    v.reserve(16);
    return v;
  }();
  return points;
}

// Depth-first, each parent before its children, siblings in order.
void Collect(platform::Object& o, std::vector<SplinePoint*>& out) {
  if (!o.activeInHierarchy()) return;
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    if (auto* p = dynamic_cast<SplinePoint*>(c.get())) {
      // One broken point would poison every distance after it.
      if (IsFinite(p->transform().position())) out.push_back(p);
      else kSplineLog.Error("control point \"{}\" has a non-finite position and is left out", p->name());
    }
  }
  for (platform::Transform* child : o.transform().children()) Collect(child->object(), out);
}

}  // namespace

Spline::~Spline() = default;

Spline::AutoSetting Spline::Auto(float span, float turn) {
  float raw = span * ((span + 30.f) / (span + 0.1f) * 0.3f) * (turn * 0.75f + 1.f);
  if (std::isinf(span)) raw = span;  // inf / inf above
  int samples = 0;
  // Guards the conversion: a NaN or huge span must not reach the integer.
  if (raw >= float(Section::kMaxSamples)) samples = Section::kMaxSamples;
  else if (raw > 0) samples = int(std::nearbyint(raw));
  return {samples, turn * 0.5f + 0.25f};
}

void Spline::Create() {
  length_ = 0;
  sections.clear();
  std::vector<SplinePoint*>& points = Scratch();
  points.clear();
  Collect(object(), points);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const SplinePoint& start = *points[i];
    const SplinePoint& end = *points[i + 1];
    int samples = parts;
    float handle = power;
    if (autoMode) {
      const platform::Transform &a = start.transform(), &b = end.transform();
      float turn = platform::Dot(a.forward(), -b.forward()) * 0.5f + 0.5f;
      AutoSetting setting = Auto(platform::Distance(a.position(), b.position()), turn);
      samples = setting.samples;
      handle = setting.power;
    }
    // Every section keeps both of its ends, so none can answer with the origin.
    samples = std::clamp(samples, 2, Section::kMaxSamples);
    sections.emplace_back(length_, start, end, samples - 1, handle, &transform());
    // The same as adding the section's length, but the next section starts
    // exactly where this one ends, so distances never step back.
    length_ = sections.back().endDistance;
  }
  points.clear();
}

const Section& Spline::GetSection(float distance) const {
  int lo = 0, hi = int(sections.size()), mid = 0;
  while (lo < hi) {
    mid = (lo + hi) / 2;
    const Section& s = sections[std::size_t(mid)];
    if (s.startDistance <= distance && distance <= s.endDistance) return s;
    if (distance < s.startDistance) hi = mid;
    else lo = mid + 1;
  }
  return sections[std::size_t(mid)];
}

Section::Point Spline::GetLocalPoint(float distance) {
  if (sections.empty()) Create();
  if (sections.empty()) return {};
  return GetSection(distance).GetLocalPoint(distance);
}

Section::Point Spline::GetPoint(float distance) {
  Section::Point p = GetLocalPoint(distance - startDistance_);
  const platform::Transform& t = transform();
  p.distance = distance;
  p.position = t.TransformPoint(p.position);
  platform::Quat rotation = t.rotation();
  p.forward = rotation * p.forward;
  p.upward = rotation * p.upward;
  return p;
}

Vec3 Spline::GetLocalPosition(float distance) {
  if (sections.empty()) Create();
  if (sections.empty()) return {};
  return GetSection(distance).GetLocalPosition(distance);
}

Vec3 Spline::GetPosition(float distance) {
  return transform().TransformPoint(GetLocalPosition(distance - startDistance_));
}

void Spline::Load(const platform::Json& j) {
  if (!j.is_object()) return;
  platform::record::ReadMember(j, "auto", autoMode);
  platform::record::ReadMember(j, "parts", parts);
  platform::record::ReadMember(j, "power", power);
}

}  // namespace tessaro::spline
