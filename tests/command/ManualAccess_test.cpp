/*
 * ManPageWithOutputs returns whatever the PageReaderInstalled hook yields and throws
 * RuntimeException when the hook is null; the test saves and restores the hook so later tests see
 * it unchanged.
 */
#include "command/ManualAccess.h"

#include <gtest/gtest.h>

#include "common/Errors.h"

namespace {

std::string pageOf(const std::string& word) { return "page of " + word; }

TEST(ManualAccess, ReachesTheInstalledManualOrRefuses) {
    ManualAccess::PageReader saved = ManualAccess::PageReaderInstalled;
    ManualAccess::PageReaderInstalled = nullptr;
    EXPECT_THROW(ManualAccess::ManPageWithOutputs("metar"), RuntimeException);
    ManualAccess::PageReaderInstalled = pageOf;
    EXPECT_EQ(ManualAccess::ManPageWithOutputs("metar"), "page of metar");
    ManualAccess::PageReaderInstalled = saved;
}

}  // namespace
