#pragma once

#include <memory>
#include <string>

#include "fsuipc/core/IpcClient.h"
#include "fsuipc/core/IpcExchange.h"

namespace ipc {

// The exchange with the simulator's own interface module on Windows: its
// window, the registered message wire::kMessageName, a page-file mapping
// named by a global atom, and SendMessageTimeout. Handles are kept as the plain
// values Windows hands out, so this header needs no <windows.h>.
class WindowsIpcExchange final : public IpcExchange {
  public:
    WindowsIpcExchange() = default;
    ~WindowsIpcExchange() override;
    WindowsIpcExchange(const WindowsIpcExchange&) = delete;
    WindowsIpcExchange& operator=(const WindowsIpcExchange&) = delete;

    // `serverName` is the module window's class.
    std::int32_t Attach(const std::string& serverName) override;
    void Detach() override;
    TryOutcome Try(std::vector<std::uint8_t>& stream, const std::vector<Room>& rooms,
                   std::chrono::milliseconds timeout) override;

    // The name of the exchange area while attached, else "".
    const std::string& AreaName() const { return areaName_; }

  private:
    void* window_ = nullptr;
    unsigned message_ = 0;
    unsigned short atom_ = 0;
    void* mapping_ = nullptr;
    std::uint8_t* view_ = nullptr;
    std::string areaName_;
};

// The recorder's link on Windows: IpcClient over WindowsIpcExchange.
std::unique_ptr<IpcClient> MakeWindowsIpcLink(IpcClientOptions options = {});

}  // namespace ipc
