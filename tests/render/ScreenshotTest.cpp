// The game's own window: `drivewright --screenshot FILE --after SECONDS`
// draws the intro and saves it; the picture shows the title where the intro's
// layout puts it, over the dark background; a file that cannot be written
// fails the run.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/AppRun.h"

namespace {

struct Image {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    // Top row first, as the file keeps it.
    const unsigned char* at(int x, int y) const { return pixels.get() + (static_cast<size_t>(y) * width + x) * 3; }
};

Image load(const std::filesystem::path& file) {
    Image image;
    int channels = 0;
    image.pixels.reset(stbi_load(file.c_str(), &image.width, &image.height, &channels, 3));
    return image;
}

class IntroScreenshot : public apptest::AppTest {
protected:
    void SetUp() override {
        // The picture needs no sound; OpenAL Soft's PulseAudio output would
        // leave its runtime file in the test's home folder.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // This test looks at the picture; the executable's leak checks are the
        // app tests' (under X11 the leak checker's own thread now and then
        // crashes at the executable's exit, which would hide what this test shows).
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        apptest::AppTest::SetUp();
    }
};

TEST_F(IntroScreenshot, ShowsTheTitleInTheMiddleOfTheDarkScreen) {
    const auto shot = path("intro.png");
    const apptest::RunResult r = run({"--screenshot", shot.string(), "--after", "0.5", "--data-dir", path("data").string()});
    if (r.status == 1 && (r.err.find("display") != std::string::npos || r.err.find("OpenGL") != std::string::npos ||
                          r.err.find("GL ") != std::string::npos)) {
        GTEST_SKIP() << "no window can be had here: " << r.firstErrLine();
    }
    ASSERT_EQ(r.status, 0) << r.describe();
    const Image image = load(shot);
    ASSERT_TRUE(image.pixels) << "no PNG at " << shot;
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);

    // The background (18, 28, 46) in the corners and between the lines.
    for (auto [x, y] : {std::pair{5, 5}, {1274, 5}, {5, 714}, {1274, 714}, {640, 200}, {100, 360}}) {
        const unsigned char* p = image.at(x, y);
        EXPECT_NEAR(p[0], 18, 3) << x << ", " << y;
        EXPECT_NEAR(p[1], 28, 3) << x << ", " << y;
        EXPECT_NEAR(p[2], 46, 3) << x << ", " << y;
    }
    // "DRIVEWRIGHT" in gold (245, 196, 64): a 900 x 120 box centred 40 units above the middle.
    int gold = 0;
    int minX = 1280, maxX = -1, minY = 720, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = image.at(x, y);
            if (p[0] > 200 && p[1] > 150 && p[1] < 230 && p[2] < 110) {
                ++gold;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    EXPECT_GT(gold, 5000) << "the title's letters";
    // Centred by the advances: the D's wide left bearing moves the ink a few pixels right.
    EXPECT_NEAR((minX + maxX) * 0.5, 640.0, 8.0) << "centred across";
    EXPECT_GE(minY, 320 - 60);
    EXPECT_LE(maxY, 320 + 60);
    EXPECT_GT(maxX - minX, 500) << "96 units tall capitals make a wide word";
    EXPECT_NEAR(maxY - minY + 1, 96 * 0.73, 4.0) << "capitals of a 96-unit font";
}

TEST_F(IntroScreenshot, AFileThatCannotBeWrittenFailsTheRun) {
    // A folder cannot be made inside a plain file: the picture has nowhere to go.
    const auto blocker = path("not-a-folder");
    { std::ofstream(blocker) << "x"; }
    const auto shot = blocker / "intro.png";
    const apptest::RunResult r = run({"--screenshot", shot.string(), "--after", "0.2", "--data-dir", path("data").string()});
    if (r.status == 1 && r.err.find("screenshot") == std::string::npos) {
        GTEST_SKIP() << "no window can be had here: " << r.firstErrLine();
    }
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_NE(r.err.find("screenshot " + shot.string()), std::string::npos) << r.describe();
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
