#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"

namespace Velbrin::WrapperLib {

void StandaloneHostNotifier::SetListener(IStandalonePluginListener* listener)
{
    mListener = listener;
    if (listener == nullptr)
        return;
    auto pending = std::move(mPending);
    mPending.clear();
    for (const auto& [id, bytes] : pending)
        listener->OnPluginNotice(id, bytes.empty() ? nullptr : bytes.data(), bytes.size());
    if (!mRecords.empty()) {
        const auto records = std::move(mRecords);
        mRecords.clear();
        const RecordList list{records.size(), records.data()};
        listener->OnPluginNotice(kRecords, reinterpret_cast<const std::uint8_t*>(&list), sizeof list);
    }
}

void StandaloneHostNotifier::ClearListener()
{
    mListener = nullptr;
}

void StandaloneHostNotifier::Notify(std::int32_t id, const void* data, std::uint64_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (mListener != nullptr) {
        mListener->OnPluginNotice(id, size == 0 ? nullptr : bytes, bytes == nullptr ? 0 : size);
        return;
    }
    std::vector<std::uint8_t>& kept = mPending[id];
    if (bytes == nullptr || size == 0)
        kept.clear();
    else
        kept.assign(bytes, bytes + size);
}

} // namespace Velbrin::WrapperLib
