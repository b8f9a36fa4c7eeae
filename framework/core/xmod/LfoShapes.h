#pragma once

namespace korvane::ohm::dsp
{

/** The LFO shapes a cross-modulation destination may offer, shared by every family's LFO:
    host-side shape names and the modulation LFO's oscillator choice follow this numbering. */
struct LfoShapes
{
    enum WfType : int
    {
        sine = 0,
        triangle = 1,
        square = 2,
        rampUp = 3,
        cosUp = 4,
        rampDown = 5,
        cosDown = 6,
        random = 7,
        brownNoise = 8,
        redNoise = 9,
        pinkNoise = 10,
        unipolarSquare = 11
    };

    static constexpr int numShapes = 12;

    /** The oscillator kind (of LfoOscBank) a shape plays and the sign its output takes. */
    struct Voicing
    {
        int kind;
        float polarity;
    };

    /** Ramp Down and Cos Down play the rising oscillators inverted; the sine for any number
        that names no shape. */
    static constexpr Voicing kindForShape (int shape) noexcept
    {
        switch (shape)
        {
            case sine:            return { 0, 1.0f };
            case triangle:        return { 1, 1.0f };
            case square:          return { 2, 1.0f };
            case rampUp:          return { 3, 1.0f };
            case cosUp:           return { 4, 1.0f };
            case rampDown:        return { 3, -1.0f };
            case cosDown:         return { 4, -1.0f };
            case random:          return { 10, 1.0f };
            case brownNoise:      return { 6, 1.0f };
            case redNoise:        return { 7, 1.0f };
            case pinkNoise:       return { 7, 1.0f };
            case unipolarSquare:  return { 8, 1.0f };
            default:              return { 0, 1.0f };
        }
    }
};

} // namespace korvane::ohm::dsp
