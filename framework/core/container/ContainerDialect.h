#pragma once

namespace korvane::kvl
{

/** How the container reader words its errors and treats a block that ends early. The
    framework's containers use standard(); a product whose containers have another form hands
    its own dialect to the reader. */
struct ContainerDialect
{
    const char* notAContainer;
    const char* seekFailed;

    /** A block that ends before 4096 bytes fails the read at once (true), or only when the
        read reaches past its end (false). */
    bool shortBlockFails;
    const char* shortBlock;
    int shortBlockCode;

    static constexpr ContainerDialect standard() noexcept
    {
        return { "Not a valid CPT file", "Couldn't seek to offset in CPT archive",
                 false, "Unequal block size, data invalid", 1 };
    }
};

} // namespace korvane::kvl
