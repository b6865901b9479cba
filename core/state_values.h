// The values the instrument's state takes that mean something by themselves: the page
// numbers, the task point that is none, the proximity of the target.
#pragma once

namespace kolvex {

// Pages of the instrument (navigator.page). The pages below kTaskSelectionPage are the ones the
// navigation tick keeps up to date.
constexpr int kPositionPage = 18;
constexpr int kWindPage = 19;
constexpr int kNavigationPage = 20;  // the page on show after loading
constexpr int kLastPointPage = 21;
constexpr int kTaskPointPage = 22;
constexpr int kAlphabetPage = 23;
constexpr int kTurnpointDistancePage = 24;  // "TP: Distance"
constexpr int kLandingPlacePage = 25;       // "Landpoints"
constexpr int kTaskSelectionPage = 26;
constexpr int kDeclarePage = 27;
constexpr int kStartPage = 28;

// navigator.task_point_index when the task lookup found no point.
constexpr int kNoTaskPoint = 999;

// navigator.proximity: how near the target is.
constexpr int kTargetAway = 0;
constexpr int kTargetClose = 1;    // within close_radius_km
constexpr int kTargetArrived = 2;  // within arrival_radius_km

// navigator.units: the host's units setting (host variable 335), which decides what the readouts
// show. Any other value shows kilometres and km/h, and heights without a unit.
constexpr int kUnitsNauticalMilesFeetKnots = 0;
constexpr int kUnitsKilometresFeet = 1;    // km, feet, km/h
constexpr int kUnitsKilometresMetres = 2;  // km, metres, km/h

}  // namespace kolvex
