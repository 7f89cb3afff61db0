/*
 * A newly constructed engine has not counted any frames yet.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"

TEST(Smoke, Builds) {
    engine::Engine e;
    EXPECT_EQ(e.frameCount(), 0);
}
