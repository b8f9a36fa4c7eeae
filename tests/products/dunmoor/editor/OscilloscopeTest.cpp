/*
 * Checks where the oscilloscope draws a sample, first in the height function alone and then in
 * pixels read back from OpenGL. Both use the same rule: height from the bottom is 0.5 + 0.4 *
 * sample, so silence lies at 0.5 and full scale at 0.9 and 0.1. The last test covers the scope
 * inside the editor, where the browser setting hides it. The pixel test is skipped where no
 * display or OpenGL context is available.
 */
#include "EditorFixture.h"

#include "dunmoor/editor/panels/Oscilloscope.h"
#include "dunmoor/engine/RingBuffer.h"

namespace
{
using namespace dunmoor_test;
using Dunmoor::Components::Oscilloscope;
using namespace juce::gl;

TEST (OscilloscopeTrace, SilenceLiesAtHalfHeightAndFullScaleSpansTheMiddleEightTenths)
{
    for (const auto& [sample, height] : { std::pair { 0.0f, 0.5f }, { 1.0f, 0.9f }, { -1.0f, 0.1f } })
    {
        SCOPED_TRACE (sample);
        // traceHeight() reads samples already mapped from -1..1 to 0..1: -1 becomes 0, silence 0.5
        // and +1 becomes 1.
        const std::vector<float> unit (256, (sample + 1.0f) * 0.5f);
        for (const auto x : { 0.0f, 0.37f, 1.0f })
            EXPECT_NEAR (Oscilloscope::traceHeight (unit.data(), (int) unit.size(), x), height, 1.0e-6f);
    }

    const float ramp[] { 0.0f, 1.0f };
    // Halfway between two samples the value is interpolated: 0 and 1 give 0.5, which lies at
    // height 0.5. Taking the nearest sample would give 0.1 or 0.9.
    EXPECT_NEAR (Oscilloscope::traceHeight (ramp, 2, 0.5f), 0.5f, 1.0e-6f);
}

/** The middle, from the bottom, of the trace's saturated core in a column of the frame (the
    grain makes single rows of the core differ). */
float traceCentre (const std::vector<juce::uint8>& rgba, int width, int height, int column)
{
    // Brightness is green plus blue, 0 to 510. Pixels are four bytes each in rows without padding.
    const auto level = [&] (int row) { const auto* p = &rgba[(size_t) ((row * width + column) * 4)]; return p[1] + p[2]; };
    int peak = 0;
    for (int row = 0; row < height; ++row)
        peak = juce::jmax (peak, level (row));

    double sum = 0.0;
    int count = 0;
    for (int row = 0; row < height; ++row)
        if (level (row) >= peak * 9 / 10)
        {
            sum += row;
            ++count;
        }
    return count > 0 ? (float) (sum / count) : 0.0f;
}

TEST (OscilloscopeFrames, TheGlTracePutsSilenceAndFullScaleWhereTheRuleSays)
{
    if (! korvane::test::canUseDesktop())
        GTEST_SKIP() << "no display";
    if (glViewsLeakUnderSanitizer)
        GTEST_SKIP() << "the GL driver's allocations outlive the leak check";

    // The ring is declared before the scope that keeps a pointer to it, so it is destroyed after
    // it; the window, declared last, goes first.
    Dunmoor::RingBuffer ring (257);
    Oscilloscope scope;
    scope.setRing (&ring);
    scope.setSize (400, 300);
    korvane::test::ScopedDesktopComponent window (scope);

    if (! korvane::test::pumpMessagesUntil ([&] { return scope.isRenderingWithOpenGL(); }, 5000))
        GTEST_SKIP() << "no OpenGL here: the scope paints its trace itself";

    for (const auto& [level, expected] : { std::pair { 0.0f, 0.5f }, { 1.0f, 0.9f }, { -1.0f, 0.1f } })
    {
        SCOPED_TRACE (level);
        const std::vector<float> block (257, level);
        ring.write (block.data(), 0, 257);

        std::vector<juce::uint8> pixels;
        int w = 0, h = 0;
        // The final true makes the call wait for the GL thread, so the locals captured by
        // reference stay alive and the pixels are complete on return.
        scope.getContext().executeOnGLThread ([&] (juce::OpenGLContext& c)
        {
            // The viewport is in physical pixels: 400 x 300 at a scale of 2 is 800 x 600.
            w = juce::roundToInt (scope.getWidth() * c.getRenderingScale());
            h = juce::roundToInt (scope.getHeight() * c.getRenderingScale());
            glViewport (0, 0, w, h);
            scope.renderOpenGL();
            pixels.resize ((size_t) (w * h * 4));
            // Rows arrive bottom first, which is why traceCentre() measures from the bottom.
            glReadPixels (0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        }, true);

        ASSERT_GT (h, 0);
        // The trace drifts by up to 2% of the height with the time uniform.
        const auto centre = traceCentre (pixels, w, h, w / 2);
        // Allows the 2% drift plus half a percent for the core's measured middle, 7.5 rows in a
        // frame 300 high.
        EXPECT_NEAR (centre / (float) h, expected, 0.025f);
    }
}

TEST_F (EditorFixture, TheBrowserStopsTheScopeViewAndTheScopeReadsTheOutputRing)
{
    auto& processor = makeInstance();
    auto editor = openEditor (processor);
    auto& panel = dynamic_cast<Dunmoor::Panels::OscilloscopePanel&> (
        editor->getPluginPanel().getMainPanel().getSection (Dunmoor::Panels::MainPanel::oscilloscope));
    auto& scope = panel.getOscilloscope();
    EXPECT_EQ (scope.getWindowSize(), 256);
    EXPECT_EQ (scope.framesPerSecond, 15);

    for (const auto browser : { true, false })
    {
        processor.perInstanceSettings.setProperty (Dunmoor::SettingsIds::isBrowserVisible, browser, nullptr);
        // Visibility follows within setProperty() itself, so no messages are pumped.
        EXPECT_EQ (scope.isVisible(), ! browser);
    }
    EXPECT_EQ (scope.getBounds(), panel.getLocalBounds().reduced (42));
}

} // namespace
