#pragma once

#include <memory>

namespace korvane
{

/** Lookup tables of one waveform cycle (or one noise run) each, read by oscillators, LFOs
    and noise sources instead of computing the waveform per sample.

    A set is filled once on the message thread, right after construction, and is read-only
    afterwards, so the audio thread reads it without locks. A table no builder has filled
    is null; a product's set may build only the tables it uses, so readers check.
*/
class Wavetables
{
public:
    static constexpr int tableSize = 65536;

    Wavetables();
    virtual ~Wavetables();

    Wavetables (const Wavetables&) = delete;
    Wavetables& operator= (const Wavetables&) = delete;

    /** Builds every table: noise, sine, quarter sine, ramp, square, pulse, then triangle. */
    virtual void createTables();

    /** White Gaussian noise (standard deviation 0.1) and its pink-filtered copy. The same
        values on every run; the pink filter continues from the previous call.
    */
    virtual void createNoiseTables();
    virtual void createSineTable();
    virtual void createQuarterSineTable();
    virtual void createRampTable();
    virtual void createSquareTable();
    virtual void createPulseTable();

    const float* getWhiteNoiseTable() const noexcept { return whiteNoiseTable.get(); }
    const float* getPinkNoiseTable() const noexcept  { return pinkNoiseTable.get(); }
    const float* getSineTable() const noexcept       { return sineTable.get(); }
    const float* getQuarterSineTable() const noexcept { return quarterSineTable.get(); }
    const float* getRampTable() const noexcept       { return rampTable.get(); }
    const float* getSquareTable() const noexcept     { return squareTable.get(); }
    const float* getPulseTable() const noexcept      { return pulseTable.get(); }
    const float* getTriangleTable() const noexcept   { return triangleTable.get(); }

protected:
    using Table = std::unique_ptr<float[]>;

    static Table makeTable();

    float pinkState[7] = {};

    Table whiteNoiseTable;
    Table pinkNoiseTable;
    Table sineTable;
    Table quarterSineTable;
    Table rampTable;
    Table squareTable;
    Table pulseTable;
    Table triangleTable;

private:
    void createTriangleTable();
};

} // namespace korvane
