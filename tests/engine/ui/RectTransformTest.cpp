#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine::ui {
namespace {

TEST(RectTransform, Placeholder) {
    Engine engine;
    Ref<RectTransform> rect = RectTransform::Create("r");
    EXPECT_EQ(rect->rect().width, 100.0f);
}

}  // namespace
}  // namespace engine::ui
