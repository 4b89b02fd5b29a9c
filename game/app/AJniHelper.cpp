/*
 * Sends ad and analytics requests to static Java methods through JNI, or compiles to stubs without
 * it. Each function builds a JavaCall that looks up the method, tests it, makes its Java strings
 * through it and calls; leaving the function releases the references. Text may be made only after
 * the test succeeds, because it needs the environment that the lookup fills in.
 */
#include "app/AJniHelper.h"

#include "axle/platform/Log.h"

#ifdef AXLE_HAVE_JNI

#include <vector>

#include "axle/platform/Jni.h"

namespace {

constexpr const char* kScreenSignature = "(Ljava/lang/String;)V";
// Three strings and a long (J), returning void (V). Events and timers share this shape.
constexpr const char* kEventSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V";

// One static call: the lookup, the Java strings made for it, and their release.
class JavaCall {
public:
    JavaCall(const char* classPath, const char* method, const char* signature) {
        // Without a VM there is nothing to call; skip the lookup and its diagnostics.
        if (axle::Jni::getJavaVM()) _found = axle::Jni::getStaticMethodInfo(_info, classPath, method, signature);
    }
    ~JavaCall() {
        // Without a successful lookup there is no environment to release anything with.
        if (!_found) return;
        // Local references otherwise last until control returns to Java or the thread detaches, so
        // repeated calls from a native loop could fill the table.
        for (jstring text : _texts) _info.env->DeleteLocalRef(text);
        _info.env->DeleteLocalRef(_info.classID);
    }
    // A copy would delete the same local references twice.
    JavaCall(const JavaCall&) = delete;
    JavaCall& operator=(const JavaCall&) = delete;

    explicit operator bool() const { return _found; }
    // The returned string belongs to this object and is valid only while it lives.
    jstring text(const std::string& utf8) {
        _texts.push_back(axle::Jni::newStringUTF(_info.env, utf8));
        return _texts.back();
    }
    // The arguments pass through C varargs without conversion, so their types must match the
    // signature exactly.
    template <class... Args>
    void callVoid(Args... args) {
        _info.env->CallStaticVoidMethod(_info.classID, _info.methodID, args...);
        // A Java failure stays on the Java side; the next JNI call must not find it pending.
        if (_info.env->ExceptionCheck()) _info.env->ExceptionClear();
    }

private:
    axle::JniMethodInfo _info;
    std::vector<jstring> _texts;
    bool _found = false;
};

}  // namespace

void AJniHelper::showVideoBanner() {
    axle::log::debug("AJniHelper: showFullScreenAd");
    JavaCall call(kActivityClass, "showFullScreenAd", "()V");
    if (!call) return;
    call.callVoid();
}

void AJniHelper::logScreen(const std::string& screen) {
    JavaCall call(kAnalyticsClass, "sendScreen", kScreenSignature);
    if (!call) return;
    call.callVoid(call.text(screen));
}

void AJniHelper::logEvent(const std::string& category, const std::string& action, const std::string& label, int value) {
    JavaCall call(kAnalyticsClass, "sendEvent", kEventSignature);
    if (!call) return;
    jstring jCategory = call.text(category);
    jstring jAction = call.text(action);
    jstring jLabel = call.text(label);
    // The cast matters: Java reads 64 bits for J, and a plain int passed through varargs would
    // supply only 32.
    call.callVoid(jCategory, jAction, jLabel, static_cast<jlong>(value));
}

void AJniHelper::logTimer(const std::string& category, int milliseconds, const std::string& name,
                          const std::string& label) {
    JavaCall call(kAnalyticsClass, "sendTimer", kEventSignature);
    if (!call) return;
    jstring jCategory = call.text(category);
    jstring jName = call.text(name);
    jstring jLabel = call.text(label);
    // The time moves from second parameter to last place to fit the Java order, and is widened for
    // the same reason as in logEvent.
    call.callVoid(jCategory, jName, jLabel, static_cast<jlong>(milliseconds));
}

#else

// Same interface for builds without JNI: the ad request leaves a debug line, the analytics calls
// do nothing.
void AJniHelper::showVideoBanner() { axle::log::debug("AJniHelper: showFullScreenAd (built without JNI)"); }
void AJniHelper::logScreen(const std::string&) {}
void AJniHelper::logEvent(const std::string&, const std::string&, const std::string&, int) {}
void AJniHelper::logTimer(const std::string&, int, const std::string&, const std::string&) {}

#endif
