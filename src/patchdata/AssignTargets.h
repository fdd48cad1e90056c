#pragma once
// Assign targets: the units' own numbering of their assignable parameters, and
// what each number controls in a patch.

#include <optional>
#include <string>

namespace rw {

// A target with no byte of its own on the GT-5 (a block switch kept as a bit).
constexpr int TargetNoByte = -1;
// GT-5 target 102, shown as a two-valued target.
constexpr int TargetTwoValued = -2;
// Not a target of any model: conversion marks a target the other model lacks with it.
constexpr int TargetNone = 0x7FFF;

int TargetToPosGT3(int target);
int TargetToPosGT5(int target);
int TargetToPosGT6(int target);

// The data position a target controls; 0 for an unknown model.
int TargetToPos(int target, int unit);

// The display format code of the position a target controls; 0 for an unknown model,
// nothing when that position lies outside the model's format table (the GT-5's
// targets without a byte of their own).
std::optional<int> TargetFormat(int target, int unit);

// The index of the effect block a target belongs to, in the editor's block order.
int BlockOfTarget(int target, int unit);

// The short effect name of a GT-3 target; empty for other models.
std::string TargetBlockText(int target, int unit);

} // namespace rw
