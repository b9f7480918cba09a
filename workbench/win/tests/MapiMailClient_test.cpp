#include "workbench/win/MapiMailClient.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "workbench/win/tests/FakeMapi.h"

namespace workbench {

namespace {

// The stand-in DLL, loaded once more by the test so that it is the very
// module the client loads and it keeps its state between the two loads.
class FakeMapi {
  public:
    FakeMapi() : module_(LoadLibraryA(kFakeMapiDll)) {}
    ~FakeMapi() {
        if (module_) FreeLibrary(module_);
    }
    FakeMapi(const FakeMapi&) = delete;
    FakeMapi& operator=(const FakeMapi&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    void AnswerWith(unsigned long result) { Get<FakeMapiSetResultFn>("FakeMapiSetResult")(result); }
    FakeMapiCall LastCall() { return *Get<FakeMapiLastCallFn>("FakeMapiLastCall")(); }

  private:
    template <class Fn>
    Fn Get(const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
    }
    HMODULE module_;
};

HMODULE LoadFakeMapi() {
    return LoadLibraryA(kFakeMapiDll);
}

bool IsFakeMapi(HMODULE module) {
    return GetProcAddress(module, "FakeMapiLastCall") != nullptr;
}

std::filesystem::path ProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// The stand-in DLL copied under the mail DLL's own name into a folder for as
// long as this lives.
class PlantedMapi {
  public:
    explicit PlantedMapi(const std::filesystem::path& folder) : file_(folder / "MAPI32.DLL") {
        std::filesystem::copy_file(ProgramFolder() / kFakeMapiDll, file_,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~PlantedMapi() {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
    PlantedMapi(const PlantedMapi&) = delete;
    PlantedMapi& operator=(const PlantedMapi&) = delete;

  private:
    std::filesystem::path file_;
};

}  // namespace

TEST(MapiMailClient, HandsTheBodyAloneToMapiSendMailWithTheDialog) {
    FakeMapi mapi;
    ASSERT_TRUE(mapi.Loaded());
    mapi.AnswerWith(0);
    // 8-bit text with CR LF line breaks goes over as it stands.
    const std::string body = "LIML 10:05\r\nLSZA 10:41 \xB0\xE9\r\n";
    EXPECT_EQ(MapiMailClient(LoadFakeMapi).SendMail(body), 0);

    const FakeMapiCall call = mapi.LastCall();
    EXPECT_EQ(call.noteText, body);
    EXPECT_FALSE(call.otherFields) << "no subject, recipients, originator or files";
    EXPECT_EQ(call.session, 0u);
    EXPECT_EQ(call.parent, 0u);
    EXPECT_EQ(call.flags, 11u) << "logon UI, new session, dialog";
    EXPECT_EQ(call.reserved, 0u);
}

TEST(MapiMailClient, AnEmptyBodyIsStillANoteText) {
    FakeMapi mapi;
    ASSERT_TRUE(mapi.Loaded());
    mapi.AnswerWith(0);
    EXPECT_EQ(MapiMailClient(LoadFakeMapi).SendMail(""), 0);
    EXPECT_FALSE(mapi.LastCall().noteTextWasNull);
}

TEST(MapiMailClient, EveryRefusalIsAFailure) {
    FakeMapi mapi;
    ASSERT_TRUE(mapi.Loaded());
    // MAPI_E_USER_ABORT, MAPI_E_FAILURE, MAPI_E_LOGIN_FAILURE, and a result
    // past the documented ones.
    for (unsigned long refusal : {1ul, 2ul, 3ul, 0x80004005ul}) {
        SCOPED_TRACE(refusal);
        mapi.AnswerWith(refusal);
        const int result = MapiMailClient(LoadFakeMapi).SendMail("report");
        EXPECT_NE(result, 0);
        // Whatever MAPI answers, it is never taken for a report too large.
        EXPECT_NE(result, MailClient::kBodyTooLarge);
    }
}

TEST(MapiMailClient, NoMailDllOrNoEntryPointIsAFailure) {
    struct Case {
        const char* what;
        MapiMailClient::Loader load;
    };
    const Case cases[] = {
        {"no such DLL", [] { return LoadLibraryA("velmara-no-such-mapi.dll"); }},
        {"a DLL without MAPISendMail", [] { return LoadLibraryA("kernel32.dll"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MapiMailClient(c.load).SendMail("report"), MapiMailClient::kNoSimpleMapi);
    }
}

// Whoever can drop a file beside the program must not get it run as the
// mail DLL.
TEST(MapiMailClient, AMailDllPlantedBesideTheProgramIsNotLoaded) {
    const PlantedMapi planted(ProgramFolder());

    // The plant is real: loaded by its bare name, the mail DLL is that one.
    // (Wine takes its own first unless told otherwise, as cmake/wine-run does.)
    HMODULE bare = LoadLibraryA("MAPI32.DLL");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(IsFakeMapi(bare));
    FreeLibrary(bare);

    HMODULE mapi = MapiMailClient::LoadSystemMapi();
    ASSERT_NE(mapi, nullptr) << "every system has its MAPI32.DLL, if only the stub";
    EXPECT_FALSE(IsFakeMapi(mapi));
    FreeLibrary(mapi);
}

}  // namespace workbench
