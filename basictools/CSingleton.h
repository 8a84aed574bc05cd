#pragma once
// Holders of process-wide objects: CSingleton<T> creates T on first use and can
// destroy it again; CRefCountedSingleton<T> ties T's life to its holders.
#include <atomic>
#include <mutex>

namespace Velbrin {

// T derives from CSingleton<T>. Every instantiation has its own instance
// pointer, created flag and mutex.
template <class T>
class CSingleton {
public:
    virtual ~CSingleton() = default;

    // Creates T on first use (under the instantiation's mutex); never null.
    // T's constructor may ask for other singletons, never for its own.
    static T* GetInstance()
    {
        if (sCreated.load(std::memory_order_acquire))
            return sInstance.load(std::memory_order_acquire);
        std::lock_guard lock(sMutex);
        if (!sCreated.load(std::memory_order_acquire)) {
            T* created = new T();
            CSingleton* previous = sInstance.exchange(created, std::memory_order_acq_rel);
            delete previous;
            sCreated.exchange(true, std::memory_order_acq_rel);
        }
        return sInstance.load(std::memory_order_acquire);
    }

    // Deletes the instance, if any; the next GetInstance creates a new one.
    // Callers make sure nobody still uses the old pointer.
    static void DestroyInstance()
    {
        if (!sCreated.load(std::memory_order_acquire))
            return;
        std::lock_guard lock(sMutex);
        if (sCreated.load(std::memory_order_acquire)) {
            CSingleton* instance = sInstance.exchange(nullptr, std::memory_order_acq_rel);
            delete instance;
            sCreated.exchange(false, std::memory_order_acq_rel);
        }
    }

    static bool IsCreated() { return sCreated.load(std::memory_order_acquire); }

protected:
    CSingleton() = default;
    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

private:
    static inline std::atomic<T*> sInstance{nullptr};
    static inline std::atomic<bool> sCreated{false};
    static inline std::mutex sMutex;
};

// Counts the holders of CSingleton<T>'s instance: the first holder creates
// it, the last one destroys it. The count mutex is taken before T's own.
template <class T>
class CRefCountedSingleton {
public:
    static T* GetInstance() { return CSingleton<T>::GetInstance(); }

    // One more holder; the first one makes sure the instance exists. When T's
    // constructor throws, nothing is counted: a holder that was never built
    // must not keep the count above zero for ever.
    static void AddRef()
    {
        std::lock_guard lock(sCountMutex);
        if (sCount == 0)
            CSingleton<T>::GetInstance();
        ++sCount;
    }

    // One holder less; the last one destroys the instance.
    static void Release()
    {
        std::lock_guard lock(sCountMutex);
        if (sCount <= 0)
            return;
        if (sCount-- == 1)
            CSingleton<T>::DestroyInstance();
    }

    static int GetCount()
    {
        std::lock_guard lock(sCountMutex);
        return sCount;
    }

    // Counts as one holder for as long as it exists.
    class Ref {
    public:
        Ref() { AddRef(); }
        Ref(const Ref&) { AddRef(); }
        Ref& operator=(const Ref&) { return *this; }
        virtual ~Ref() { Release(); }
    };

    // A holder that decides itself when it takes its reference.
    class DeferredRef {
    public:
        DeferredRef() = default;
        DeferredRef(const DeferredRef&) = delete;
        DeferredRef& operator=(const DeferredRef&) = delete;
        virtual ~DeferredRef() { Reset(); }

        void Acquire()
        {
            if (!mHeld) {
                AddRef();
                mHeld = true;
            }
        }
        void Reset()
        {
            if (mHeld) {
                mHeld = false;
                Release();
            }
        }
        bool IsHeld() const { return mHeld; }

    private:
        bool mHeld = false;
    };

private:
    static inline int sCount = 0;
    static inline std::mutex sCountMutex;
};

} // namespace Velbrin
