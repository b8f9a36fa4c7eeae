#pragma once

#include "dunmoor/editor/SectionPanel.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>
#include <vector>

class DunmoorAudioProcessor;

namespace Dunmoor
{
class RingBuffer;
}

namespace Dunmoor::Components
{

/** The glowing trace of a display ring's latest window, drawn by OpenGL on the context's own
    thread, one frame per timer tick. Without a working GL program the component paints the
    same trace itself. The ring is read without a lock; the audio thread never waits for it.
    Message thread, apart from the renderer callbacks. */
class Oscilloscope : public juce::Component,
                     public juce::OpenGLRenderer,
                     private juce::Timer
{
public:
    Oscilloscope();
    ~Oscilloscope() override;

    /** The trace's height at x (0..1 across) as a fraction of the height, bottom 0: samples of
        -1..1 map to 0.1..0.9, linearly between neighbours. */
    static float traceHeight (const float* unitSamples, int count, float x) noexcept;

    void setRing (const Dunmoor::RingBuffer* ring) noexcept { source.store (ring); }
    void setWindowSize (int n);
    int getWindowSize() const noexcept { return windowSize; }

    int framesPerSecond = 60;
    void restartTimer();

    /** The GL program is built and drawing. */
    bool isRenderingWithOpenGL() const noexcept { return programReady.load(); }
    juce::OpenGLContext& getContext() noexcept { return context; }

    void paint (juce::Graphics&) override;
    void visibilityChanged() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

private:
    struct Uniforms;

    void timerCallback() override;
    void createShaders();
    static std::unique_ptr<juce::OpenGLShaderProgram::Uniform> createUniform (juce::OpenGLShaderProgram&, const char* name);
    /** Copies the latest n samples of the ring into the texture data, as 0..1. */
    void readWindow (int n);

    juce::OpenGLContext context;
    int viewportWidth = 0, viewportHeight = 0;
    juce::OpenGLTexture background;
    int windowSize = 256;
    GLuint vertexBuffer = 0, indexBuffer = 0, sampleTexture = 0;
    std::unique_ptr<juce::OpenGLShaderProgram> program;
    std::unique_ptr<Uniforms> uniforms;
    std::atomic<const Dunmoor::RingBuffer*> source { nullptr };
    juce::AudioBuffer<float> sampleBuffer;
    std::vector<float> textureData;
    std::atomic<bool> programReady { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Oscilloscope)
};

} // namespace Dunmoor::Components

namespace Dunmoor::Panels
{

/** The output oscilloscope over the modulation section's place; its GL view stops while the
    patch browser is open. Message thread. */
class OscilloscopePanel : public SectionPanel,
                          private juce::ValueTree::Listener
{
public:
    static constexpr int framesPerSecond = 15;

    OscilloscopePanel (DunmoorAudioProcessor& processor, Layout::Rect designBounds);
    ~OscilloscopePanel() override;

    Components::Oscilloscope& getOscilloscope() noexcept { return oscilloscope; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

    juce::ValueTree& perInstanceSettings;
    juce::Image background;
    Components::Oscilloscope oscilloscope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscilloscopePanel)
};

} // namespace Dunmoor::Panels
