/*
 * Draws the newest samples of a ring buffer as a glowing trace, with a shader once its program has
 * been built and with juce::Graphics until then. The timer asks for each frame; renderOpenGL
 * copies a window of samples into a one-row texture, and the fragment shader works out the trace
 * from it. programReady tells paint whether it has to draw. The GL objects live from
 * newOpenGLContextCreated to openGLContextClosing, so hiding the component, which detaches the
 * context, releases them as well.
 */
#include "dunmoor/editor/panels/Oscilloscope.h"

#include "dunmoor/engine/RingBuffer.h"
#include "dunmoor/processor/DunmoorAudioProcessor.h"
#include "dunmoor/processor/SettingsIds.h"
#include "dunmoor/widgets/ImageLoader.h"

namespace Dunmoor::Components
{
namespace
{
    using namespace juce::gl;

    constexpr const char* vertexSource = R"(
attribute vec3 position;
void main()
{
    gl_Position = vec4 (position, 1.0);
}
)";

    // Each pixel finds the trace height a at its x, blending the two nearest samples, and glows by
    // its vertical distance from it. At a distance of 0.02 of the height r is 0.2 and brightness
    // 1; at 0.1 they are 0.04 and 0.2. The sine term sways the trace slowly up and down, q adds
    // grain, and v fades the picture out from 0.35 to 0.7 around the centre, so the corners are
    // empty.
    constexpr const char* fragmentSource = R"(
uniform vec2 resolution;
uniform sampler2D audioSampleData;
uniform sampler2D backgroundTexture;
uniform float windowSize;
uniform float time;

void main()
{
    float x = gl_FragCoord.x;
    float y = gl_FragCoord.y;
    float yn = y / resolution.y + sin (time) * 0.02;

    float p = (windowSize - 1.0) * x / resolution.x;
    float s0 = texture2D (audioSampleData, vec2 (floor (p) / windowSize, 0.0)).r;
    float s1 = texture2D (audioSampleData, vec2 (ceil (p) / windowSize, 0.0)).r;
    float a = 0.1 + (s0 + (s1 - s0) * fract (p)) * 0.8;

    float r = abs (0.004 / (a - yn));
    float brightness = clamp (5.0 * r, 0.0, 1.0);
    vec4 colour = vec4 (0.055, 0.706, 0.941, brightness);

    float g = smoothstep (0.1, 0.2, r / 3.0);
    colour += vec4 (0.2 * g, 0.8 * g, 1.0 * g, g);

    float q = fract (sin (x * 12.9898 + y * 78.233) * 43758.5453);
    colour.rgb += (q - 0.5) * 0.06;

    if (brightness > 0.8)
        colour += vec4 (0.5, 0.9, 1.0, 1.0) * (brightness - 0.8) * 0.6;

    float d = distance (vec2 (x / resolution.x, y / resolution.y), vec2 (0.5, 0.5));
    float v = d < 0.35 ? 0.0 : smoothstep (0.0, 1.0, (d - 0.35) / 0.35);
    gl_FragColor = colour * (1.0 - v);
}
)";

    // Corners of the full clip square, clockwise from the top right; the two index triples split
    // it into two triangles, so the fragment shader runs for the whole viewport.
    constexpr GLfloat quad[] { 1.0f, 1.0f, 0.0f, 1.0f, -1.0f, 0.0f, -1.0f, -1.0f, 0.0f, -1.0f, 1.0f, 0.0f };
    constexpr GLuint quadIndices[] { 0, 1, 3, 1, 2, 3 };
} // namespace

// Handles to the shader's inputs. Any of them can be null, so renderOpenGL checks each one before
// setting it.
struct Oscilloscope::Uniforms
{
    std::unique_ptr<juce::OpenGLShaderProgram::Uniform> resolution, audioSampleData, backgroundTexture, windowSize, time;
};

Oscilloscope::Oscilloscope()
{
    setName ("Oscilloscope");
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
    context.setRenderer (this);
    // Frames are requested by the timer instead, which keeps the rate at framesPerSecond.
    context.setContinuousRepainting (false);
    context.attachTo (*this);
    setWindowSize (windowSize);
}

// Detaching here, while the members still exist, lets openGLContextClosing run on a whole object;
// the context calls back into this component as its renderer.
Oscilloscope::~Oscilloscope()
{
    context.setContinuousRepainting (false);
    context.detach();
    stopTimer();
}

// The shader's height formula for the drawing in paint: samples in 0..1 land between 0.1 and 0.9,
// which leaves a margin above and below. With samples {0, 1} and x = 0.5, p is 0.5, a is 0.5 and
// the result 0.5. An empty window gives the middle line. Changes to the scaling must be made in
// both places.
float Oscilloscope::traceHeight (const float* unitSamples, int count, float x) noexcept
{
    if (count <= 0)
        return 0.5f;

    const auto p = (float) (count - 1) * juce::jlimit (0.0f, 1.0f, x);
    const auto i0 = (int) std::floor (p), i1 = juce::jmin (count - 1, (int) std::ceil (p));
    const auto a = unitSamples[i0] + (unitSamples[i1] - unitSamples[i0]) * (p - (float) i0);
    return 0.1f + a * 0.8f;
}

void Oscilloscope::setWindowSize (int n)
{
    // At least one sample, so that the buffers and the texture never have a width of zero.
    windowSize = juce::jmax (1, n);
    if (sampleBuffer.getNumSamples() != windowSize || sampleBuffer.getNumChannels() != 2)
        sampleBuffer.setSize (2, windowSize);
    textureData.resize ((size_t) windowSize);
}

void Oscilloscope::restartTimer()
{
    // Integer milliseconds: 30 frames per second give 33 ms. A rate of zero or less stops the
    // timer.
    if (framesPerSecond > 0)
        startTimer (1000 / framesPerSecond);
    else
        stopTimer();
}

// A hidden scope holds no GL context and runs no timer. On showing, the detach before the attach
// makes the context start afresh even if it was attached already.
void Oscilloscope::visibilityChanged()
{
    if (isVisible())
    {
        context.detach();
        context.attachTo (*this);
        restartTimer();
    }
    else
    {
        stopTimer();
        context.detach();
    }
}

void Oscilloscope::timerCallback()
{
    context.triggerRepaint();
    // Until the shader program exists the picture comes from paint, which needs a repaint of its
    // own.
    if (! programReady.load())
        repaint();
}

// Fills textureData with the newest n samples, oldest first, mapped from -1..1 to 0..1. Runs
// during rendering, and n must not exceed windowSize, the size of both buffers.
void Oscilloscope::readWindow (int n)
{
    const auto* ring = source.load();

    if (ring == nullptr)
    {
        // Without a ring the trace is flat, as 0.5 stands for silence.
        std::fill (textureData.begin(), textureData.begin() + n, 0.5f);
        return;
    }

    const auto length = ring->getLength();
    n = juce::jmin (n, length);
    // The window ends at the write position. With length 1024, write position 100 and n 256, start
    // is 868; the added lengths keep the remainder from going negative.
    const auto start = ((length + ring->getWritePosition() - n) % length + length) % length;

    for (int c = 0; c < juce::jmin (2, ring->getNumChannels()); ++c)
    {
        // A window that crosses the ring's end is copied in two parts: in the example above 156
        // samples from 868, then 100 from the ring's beginning.
        const auto first = juce::jmin (n, length - start);
        sampleBuffer.copyFrom (c, 0, ring->getChannel (c) + start, first);
        if (n > first)
            sampleBuffer.copyFrom (c, first, ring->getChannel (c), n - first);
    }

    const auto* samples = sampleBuffer.getReadPointer (0);
    for (int i = 0; i < n; ++i)
        textureData[(size_t) i] = (samples[i] + 1.0f) * 0.5f;
}

void Oscilloscope::paint (juce::Graphics& g)
{
    // The GL rendering is the picture; this drawing stands in without it (and in snapshots).
    if (programReady.load() && context.isAttached())
        return;

    const auto* ring = source.load();
    const auto n = ring != nullptr ? juce::jmin (windowSize, ring->getLength()) : 0;
    // Holds at least one sample at 0.5, so that a missing or empty ring still draws a middle line.
    std::vector<float> unit ((size_t) juce::jmax (1, n), 0.5f);

    if (ring != nullptr && n > 0)
    {
        const auto length = ring->getLength();
        const auto start = ((length + ring->getWritePosition() - n) % length + length) % length;
        // Reads through the wrap one sample at a time, and limits the signal first so that the
        // trace stays within the component's height.
        for (int i = 0; i < n; ++i)
            unit[(size_t) i] = (juce::jlimit (-1.0f, 1.0f, ring->getChannel (0)[(start + i) % length]) + 1.0f) * 0.5f;
    }

    const auto w = (float) getWidth(), h = (float) getHeight();
    juce::Path trace;
    for (int px = 0; px <= getWidth(); ++px)
    {
        // Component coordinates run downwards, hence the 1 minus. In a height of 100 silence lies
        // at y = 50 and a sample of +1 at y = 10. The lower limit on the width avoids a division
        // by zero.
        const auto y = h * (1.0f - traceHeight (unit.data(), (int) unit.size(), (float) px / juce::jmax (1.0f, w)));
        if (px == 0)
            trace.startNewSubPath (0.0f, y);
        else
            trace.lineTo ((float) px, y);
    }

    // The same blue as in the fragment shader. A wide, faint stroke below the thin one imitates
    // the glow.
    const juce::Colour core (0xff0eb4f0);
    g.setColour (core.withAlpha (0.25f));
    g.strokePath (trace, juce::PathStrokeType (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (core);
    g.strokePath (trace, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void Oscilloscope::newOpenGLContextCreated()
{
    // A size of zero makes the first frame load the background again, since textures of an earlier
    // context are gone.
    viewportWidth = viewportHeight = 0;
    createShaders();

    glGenBuffers (1, &vertexBuffer);
    glGenBuffers (1, &indexBuffer);
    glGenTextures (1, &sampleTexture);
    glBindTexture (GL_TEXTURE_2D, sampleTexture);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    // OpenGL's default minifying filter expects mipmaps, which this texture doesn't have; without
    // this setting it would count as incomplete.
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri (GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

std::unique_ptr<juce::OpenGLShaderProgram::Uniform> Oscilloscope::createUniform (juce::OpenGLShaderProgram& p, const char* name)
{
    // A shader compiler may drop a uniform that has no effect on the output, and its location is
    // then -1. Null makes renderOpenGL skip that input.
    if (glGetUniformLocation (p.getProgramID(), name) < 0)
        return nullptr;

    return std::make_unique<juce::OpenGLShaderProgram::Uniform> (p, name);
}

// The program is kept once both shaders compile and the link succeeds. After a failure program
// stays null and programReady false, so paint goes on drawing the trace. Uniform locations exist
// after linking, and programReady is set last, when all of this is in place.
void Oscilloscope::createShaders()
{
    auto built = std::make_unique<juce::OpenGLShaderProgram> (context);

    if (built->addVertexShader (juce::OpenGLHelpers::translateVertexShaderToV3 (vertexSource))
        && built->addFragmentShader (juce::OpenGLHelpers::translateFragmentShaderToV3 (fragmentSource))
        && built->link())
    {
        program = std::move (built);
        uniforms = std::make_unique<Uniforms>();
        uniforms->resolution = createUniform (*program, "resolution");
        uniforms->audioSampleData = createUniform (*program, "audioSampleData");
        uniforms->backgroundTexture = createUniform (*program, "backgroundTexture");
        uniforms->windowSize = createUniform (*program, "windowSize");
        uniforms->time = createUniform (*program, "time");
        programReady = true;
    }
}

void Oscilloscope::renderOpenGL()
{
    GLint viewport[4] {};
    glGetIntegerv (GL_VIEWPORT, viewport);

    // Loading and scaling the image is costly, so it happens on a change of the viewport's size
    // and not at each frame.
    if (viewport[2] != viewportWidth || viewport[3] != viewportHeight)
    {
        viewportWidth = viewport[2];
        viewportHeight = viewport[3];
        auto picture = Dunmoor::loadImage ("Backgrounds/scope-inner.png");
        if (picture.isValid() && viewportWidth > 0 && viewportHeight > 0)
            background.loadImage (picture.rescaled (viewportWidth, viewportHeight));
        else
            background.release();
    }

    juce::OpenGLHelpers::clear (juce::Colours::transparentBlack);

    // The background goes first, since the trace is blended over it. A released texture has width
    // 0 and is skipped.
    if (background.getWidth() > 0)
    {
        background.bind();
        const juce::Rectangle<int> area (0, 0, background.getWidth(), background.getHeight());
        context.copyTexture (area, area, viewportWidth, viewportHeight, false);
    }

    if (program == nullptr)
        return;

    program->use();
    GLint maxTexture = 0;
    glGetIntegerv (GL_MAX_TEXTURE_SIZE, &maxTexture);
    // The window becomes the texture's width, so it can't be wider than the GPU allows. The shader
    // gets the same n, which keeps its sample positions in step with the upload.
    const auto n = juce::jmin (windowSize, maxTexture > 0 ? (int) maxTexture : windowSize);
    // gl_FragCoord counts physical pixels, so the size must be scaled: a width of 200 at scale 2
    // is passed as 400.
    const auto scale = (float) context.getRenderingScale();

    if (uniforms->resolution != nullptr)
        uniforms->resolution->set ((float) getWidth() * scale, (float) getHeight() * scale);
    if (uniforms->windowSize != nullptr)
        uniforms->windowSize->set ((float) n);

    if (uniforms->audioSampleData != nullptr)
    {
        readWindow (n);
        glBindTexture (GL_TEXTURE_2D, sampleTexture);
        // One row of n single-channel floats, read by the shader as red. The sampler is then given
        // texture unit 0, not the texture's name.
        glTexImage2D (GL_TEXTURE_2D, 0, GL_R32F, n, 1, 0, GL_RED, GL_FLOAT, textureData.data());
        glActiveTexture (GL_TEXTURE0);
        glBindTexture (GL_TEXTURE_2D, sampleTexture);
        uniforms->audioSampleData->set (0);
    }

    if (uniforms->backgroundTexture != nullptr)
    {
        glActiveTexture (GL_TEXTURE1);
        background.bind();
        uniforms->backgroundTexture->set (1);
        // Back to unit 0, so that later texture calls don't act on the background's unit.
        glActiveTexture (GL_TEXTURE0);
    }

    if (uniforms->time != nullptr)
        uniforms->time->set ((float) juce::Time::getMillisecondCounter() / 1000.0f);

    // The trace's alpha decides how much of the background shows through.
    glEnable (GL_BLEND);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, sizeof (quad), quad, GL_STREAM_DRAW);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, sizeof (quadIndices), quadIndices, GL_STREAM_DRAW);
    // Three floats per corner, read from the bound vertex buffer, so the null is an offset of 0.
    // Attribute 0 is taken to be position, the vertex shader's sole attribute.
    glVertexAttribPointer (0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof (GLfloat), nullptr);
    glEnableVertexAttribArray (0);
    glDrawElements (GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glDisableVertexAttribArray (0);
    // Unbinding keeps later GL code that shares this context from using these buffers by accident.
    glBindBuffer (GL_ARRAY_BUFFER, 0);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, 0);
}

// GL objects can be deleted while their context is still active, so it happens here and not in the
// destructor. Zeroed names and sizes let a later context start from the beginning, and clearing
// programReady hands the drawing back to paint.
void Oscilloscope::openGLContextClosing()
{
    if (vertexBuffer != 0)
        glDeleteBuffers (1, &vertexBuffer);
    if (indexBuffer != 0)
        glDeleteBuffers (1, &indexBuffer);
    if (sampleTexture != 0)
        glDeleteTextures (1, &sampleTexture);
    vertexBuffer = indexBuffer = sampleTexture = 0;
    programReady = false;
    uniforms.reset();
    program.reset();
    background.release();
    viewportWidth = viewportHeight = 0;
}

} // namespace Dunmoor::Components

namespace Dunmoor::Panels
{

OscilloscopePanel::OscilloscopePanel (DunmoorAudioProcessor& processor, Layout::Rect designBounds)
    : SectionPanel ("OscilloscopePanel", designBounds),
      perInstanceSettings (processor.perInstanceSettings),
      background (Dunmoor::loadImage ("Backgrounds/scope.png"))
{
    // The scope keeps a pointer to the ring, so the processor must outlive this panel.
    oscilloscope.setRing (&processor.scopeRing);
    addAndMakeVisible (oscilloscope);
    oscilloscope.setWindowSize (256);
    oscilloscope.framesPerSecond = framesPerSecond;
    // Needed because becoming visible has already started the timer, before the panel's frame rate
    // was set.
    oscilloscope.restartTimer();

    perInstanceSettings.addListener (this);
    // Comes after restartTimer: if the browser is open, hiding the scope stops the timer again. In
    // the reverse order a hidden scope would keep its timer running.
    oscilloscope.setVisible (! static_cast<bool> (perInstanceSettings.getProperty (SettingsIds::isBrowserVisible)));
}

OscilloscopePanel::~OscilloscopePanel()
{
    perInstanceSettings.removeListener (this);
}

void OscilloscopePanel::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void OscilloscopePanel::resized()
{
    // A margin of 42 on each side: a panel 300 wide gives a scope 216 wide, and one below 84 gives
    // 0 instead of a negative size.
    oscilloscope.setBounds (42, 42, juce::jmax (0, getWidth() - 84), juce::jmax (0, getHeight() - 84));
}

// Opening the browser hides the scope, which ends its rendering through visibilityChanged; closing
// it starts the rendering again.
void OscilloscopePanel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == SettingsIds::isBrowserVisible)
        oscilloscope.setVisible (! static_cast<bool> (perInstanceSettings.getProperty (SettingsIds::isBrowserVisible)));
}

} // namespace Dunmoor::Panels
