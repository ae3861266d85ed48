#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "Engine/Point.h"

// Slow, plain answers to check the engine against: exact rational predicates and
// walks over every segment and every object.
namespace morvane::engine::oracle {

int ExactOrientation(Point a, Point b, Point c);
bool ExactOnSegment(Point a, Point b, Point p);
bool ExactSegmentsMeet(Point a, Point b, Point c, Point d);
bool ExactPathsMeet(const std::vector<Point>& p, const std::vector<Point>& q);
bool ExactPathMeetsBox(const std::vector<Point>& path, const Box& box);

// The distance from p to the path, in long double.
long double PathDistance(const std::vector<Point>& path, Point p);
// The crossing of two segments that cross properly, exactly computed then rounded.
Point ExactCrossing(Point a, Point b, Point c, Point d);

// Random polylines: on a coarse integer grid (many touchings, overlaps and shared
// vertices) or at random doubles.
enum class Coordinates { Grid, Random };
std::vector<Point> RandomPath(std::mt19937_64& random, Coordinates coordinates,
                              std::size_t vertices, double extent);

}  // namespace morvane::engine::oracle
