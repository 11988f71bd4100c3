#include "platform/CurlLibrary.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(CurlLibrary, TheBackgroundLoadAndTheFirstTransfersShareOneLoad) {
    CurlLibrary::LoadInBackground();
    CurlLibrary::LoadInBackground();
    // Transfers starting while the background thread may still be loading wait for it.
    std::vector<const CurlLibrary::Functions*> seen(4, nullptr);
    std::vector<std::thread> transfers;
    for (auto& functions : seen) transfers.emplace_back([&functions] { functions = &CurlLibrary::Get(); });
    for (auto& transfer : transfers) transfer.join();
    for (const auto* functions : seen) {
        ASSERT_EQ(functions, &CurlLibrary::Get());
        EXPECT_NE(functions->easy_init, nullptr);
        EXPECT_NE(functions->multi_poll, nullptr);
    }
    // With the load done, the background thread ends by itself.
    while (CurlLibrary::BackgroundLoadRunning()) std::this_thread::yield();
    CURL* easy = CurlLibrary::Get().easy_init();
    ASSERT_NE(easy, nullptr);
    CurlLibrary::Get().easy_cleanup(easy);
}
