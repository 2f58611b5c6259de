// The main of every test program: questions go to a scripted service that expects none, so a
// test that asks the user something without scripting it fails instead of being answered
// "cancel" in silence. A test's own ScriptedPrompts takes over while it lives.

#include "tests/testing/ScriptedPrompts.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing_prompts::ScriptedPrompts expectsNothing;
    return RUN_ALL_TESTS();
}
