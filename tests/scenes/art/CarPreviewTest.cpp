#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/PngWriter.h"
#include "scenes/art/CarPreview.h"

namespace dr::art {
namespace {

// The artwork sheet: every decal and every rims design on a car, rendered offscreen. The file is
// left in the test's temporary directory for a person to look at (at a smaller scale than the
// default, to keep the test quick).
TEST(CarPreview, WritesTheArtworkSheet) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "dragrace_car_preview.png";
    std::string whyNot;
    ASSERT_TRUE(WriteCarPreviewSheet(path, &whyNot, 80)) << whyNot;
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    std::printf("car preview: %s\n", path.string().c_str());
}

}  // namespace
}  // namespace dr::art
