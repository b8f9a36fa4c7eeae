// The editor draws with the built images in every test of this program. The images are opened
// once per process, at the data root in place then, so that root lives as long as the process.
#include "support/ScopedDataRoot.h"
#include "tarnex/container/DataContainer.h"
#include "tarnex/processor/DataPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class EditorImages : public testing::Environment
{
public:
    void SetUp() override
    {
        root = std::make_unique<korvane::test::ScopedDataRoot>();
        const auto container = Tarnex::Paths::dataContainerFile();
        container.getParentDirectory().createDirectory();
        ASSERT_TRUE (juce::File (TARNEX_DATA_CONTAINER).copyFileTo (container)) << "the images are not built";
        ASSERT_FALSE (Tarnex::KV_DataContainer::getInstance().hasFailed());
    }

    void TearDown() override { root.reset(); }

private:
    std::unique_ptr<korvane::test::ScopedDataRoot> root;
};

[[maybe_unused]] const auto* const environment = testing::AddGlobalTestEnvironment (new EditorImages);
} // namespace
