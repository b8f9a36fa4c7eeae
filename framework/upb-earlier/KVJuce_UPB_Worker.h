#pragma once

/** What a long library job needs from the thread that runs it: the thread's exit request and
    a place for its progress.

    The job calls both from its own thread, between steps, without locks; the implementer
    (the browser's alert with a worker thread) makes them safe to read on the message thread.
*/
class KVJuce_UPB_Worker
{
public:
    virtual ~KVJuce_UPB_Worker() = default;

    /** True once the job has been asked to stop. */
    virtual bool shouldExit() const = 0;

    /** The fraction of the job done, 0 to 1. */
    virtual void setProgress (double fractionDone) = 0;
};
