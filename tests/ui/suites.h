/*
 * Declares one factory per window test suite, each returning a new test object, so a single runner
 * can choose a suite by name.
 */
#pragma once

#include <QObject>
#include <memory>

namespace calc87::testing {

std::unique_ptr<QObject> MakeWindowTest();
std::unique_ptr<QObject> MakeErrorDisplayTest();
std::unique_ptr<QObject> MakeLifecycleTest();
std::unique_ptr<QObject> MakeAccessibilityTest();
std::unique_ptr<QObject> MakeExitTest();
std::unique_ptr<QObject> MakeEntryFieldTest();

}  // namespace calc87::testing
