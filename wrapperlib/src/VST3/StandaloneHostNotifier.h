#pragma once
// The link from the plug-in to the maker's standalone application when that
// application hosts it: numbered notifications go to the application's listener,
// and are kept (the newest per number) until the application has registered one.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace Velbrin::WrapperLib {

// The standalone application's listener: receives the plug-in's notifications.
class IStandalonePluginListener {
public:
    virtual ~IStandalonePluginListener() = default;
    // data is null exactly when size is 0.
    virtual void OnPluginNotice(std::int32_t id, const std::uint8_t* data, std::uint64_t size) = 0;
};

// The controller's face to the standalone application: the application's notices.
class IStandaloneHostListener {
public:
    virtual ~IStandaloneHostListener() = default;
    virtual void OnStandaloneHostNotice(std::int32_t kind, const void* data, std::int64_t size) = 0;
};

class StandaloneHostNotifier {
public:
    // Notification numbers the plug-in sends.
    static constexpr std::int32_t kOpenAudioSettings = 0;
    static constexpr std::int32_t kRecords = 12;

    // A record handed over with notification 12 on registration.
    using Record = std::array<std::uint8_t, 512>;
    // The data of notification 12: the number of records and the first of them;
    // the notification's size is the size of this pair.
    struct RecordList {
        std::uint64_t mCount;
        const Record* mFirst;
    };

    StandaloneHostNotifier() = default;
    StandaloneHostNotifier(const StandaloneHostNotifier&) = delete;
    StandaloneHostNotifier& operator=(const StandaloneHostNotifier&) = delete;
    virtual ~StandaloneHostNotifier() = default;

    // Stores the listener; a listener (not null) first receives what was kept,
    // in the order of the notification numbers, then the records as notification 12.
    virtual void SetListener(IStandalonePluginListener* listener);
    // Later notifications are kept again.
    virtual void ClearListener();

    // Passes the notification on, or keeps a copy of its bytes (replacing what was
    // kept under the same number) while no listener is registered.
    void Notify(std::int32_t id, const void* data, std::uint64_t size);

    // A record for the next registration.
    void AddRecord(const Record& record) { mRecords.push_back(record); }

    IStandalonePluginListener* GetListener() const { return mListener; }
    std::size_t GetPendingCount() const { return mPending.size(); }

private:
    std::map<std::int32_t, std::vector<std::uint8_t>> mPending;
    std::vector<Record> mRecords;
    IStandalonePluginListener* mListener = nullptr;
};

} // namespace Velbrin::WrapperLib
