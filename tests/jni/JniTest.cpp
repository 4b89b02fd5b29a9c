/*
 * Tests the JNI helper against a running Java VM: method lookup, text conversion, error handling
 * and thread attachment. Calls go out through callWithTexts, which uses the helper, and results
 * come back through readBack, which uses plain JNI, so a fault in the helper cannot hide itself.
 * The fixture also records log lines, which lets tests check that failures are reported and that
 * good calls stay quiet.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "JavaVmTest.h"
#include "axle/platform/Jni.h"
#include "axle/platform/Log.h"

using axle::Jni;
using axle::JniMethodInfo;

namespace {

constexpr const char* kActivity = "com/vroomly/game/AppActivity";
constexpr const char* kAnalytics = "com/vroomly/game/AnalyticsHelper";
constexpr const char* kScreenSignature = "(Ljava/lang/String;)V";
constexpr const char* kEventSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V";

// One VM per process: HotSpot cannot be created again after it is destroyed.
class JniTest : public vroomly::testing::JavaVmTest {
protected:
    void SetUp() override {
        JavaVmTest::SetUp();
        // The recorder writes into this fixture, so TearDown has to remove it before the object
        // goes away.
        _recorder = axle::log::addRecorder([this](const axle::LogLine& line) { _log.push_back(line.text); });
    }
    void TearDown() override {
        axle::log::removeRecorder(_recorder);
        JavaVmTest::TearDown();
    }

    // As the game's façade calls Java: look up, make the strings, call, release every local reference.
    template <typename... Numbers>
    static void callWithTexts(const char* classPath, const char* method, const char* signature,
                              const std::vector<std::string>& texts, Numbers... numbers) {
        // The method goes through info.env instead of the fixture's sEnv, so it can also run on
        // another thread. It handles zero, one or three texts; with another number of texts no
        // Java method would be called. The fatal assertions leave only this helper, not the test
        // that called it.
        JniMethodInfo info;
        ASSERT_TRUE(Jni::getStaticMethodInfo(info, classPath, method, signature)) << method;
        std::vector<jstring> strings;
        for (const std::string& text : texts) strings.push_back(Jni::newStringUTF(info.env, text));
        if (strings.empty()) info.env->CallStaticVoidMethod(info.classID, info.methodID, numbers...);
        if (strings.size() == 1) info.env->CallStaticVoidMethod(info.classID, info.methodID, strings[0], numbers...);
        if (strings.size() == 3)
            info.env->CallStaticVoidMethod(info.classID, info.methodID, strings[0], strings[1], strings[2], numbers...);
        ASSERT_FALSE(info.env->ExceptionCheck());
        // A native thread does not return to Java between calls, so local references would pile up
        // until it detaches unless they are deleted here.
        for (jstring s : strings) info.env->DeleteLocalRef(s);
        info.env->DeleteLocalRef(info.classID);
    }

    // Reads back what the Java side recorded, with plain JNI so the helper under test is not involved.
    template <typename Call>
    static auto readBack(const char* classPath, const char* method, const char* signature, Call call) {
        // Works on the calling side of the test only, because a JNIEnv belongs to one thread. The
        // lambda makes the typed call, which lets one method serve objects, longs and ints.
        jclass cls = sEnv->FindClass(classPath);
        jmethodID id = sEnv->GetStaticMethodID(cls, method, signature);
        auto result = call(cls, id);
        // The exception must be cleared before the next ordinary JNI call. It is turned into a
        // test failure, and the result then carries no meaning.
        if (sEnv->ExceptionCheck()) {
            sEnv->ExceptionDescribe();
            sEnv->ExceptionClear();
            ADD_FAILURE() << method << " threw";
        }
        sEnv->DeleteLocalRef(cls);
        return result;
    }
    static std::u16string javaChars(jstring s) {
        if (!s) return u"<null>";
        // Reads UTF-16 units instead of UTF-8, so embedded zeros and surrogate pairs can be
        // compared exactly. The length is passed on because these characters need not end in a
        // zero. The method also deletes the reference, so the caller must not use the string
        // afterwards.
        const jchar* chars = sEnv->GetStringChars(s, nullptr);
        std::u16string out(reinterpret_cast<const char16_t*>(chars),
                           static_cast<std::size_t>(sEnv->GetStringLength(s)));
        sEnv->ReleaseStringChars(s, chars);
        sEnv->DeleteLocalRef(s);
        return out;
    }
    static std::u16string lastText(int index) {
        return javaChars(readBack(kAnalytics, "lastText", "(I)Ljava/lang/String;", [&](jclass c, jmethodID m) {
            return static_cast<jstring>(sEnv->CallStaticObjectMethod(c, m, static_cast<jint>(index)));
        }));
    }
    static std::u16string lastCall() {
        return javaChars(readBack(kAnalytics, "lastCall", "()Ljava/lang/String;", [](jclass c, jmethodID m) {
            return static_cast<jstring>(sEnv->CallStaticObjectMethod(c, m));
        }));
    }
    static jlong lastNumber() {
        return readBack(kAnalytics, "lastNumber", "()J",
                        [](jclass c, jmethodID m) { return sEnv->CallStaticLongMethod(c, m); });
    }
    static jint count(const char* classPath, const char* method) {
        return readBack(classPath, method, "()I",
                        [](jclass c, jmethodID m) { return sEnv->CallStaticIntMethod(c, m); });
    }
    // Attached native threads count as Java threads, so this number shows whether a worker was
    // detached.
    static jint javaThreads() { return count("java/lang/Thread", "activeCount"); }

    bool logged(const std::string& part) const {
        for (const std::string& line : _log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> _log;
    int _recorder = 0;
};

TEST_F(JniTest, AdAndScreenCallsReachTheJavaSide) {
    jint ads = count(kActivity, "fullScreenAdCount");
    callWithTexts(kActivity, "showFullScreenAd", "()V", {});
    EXPECT_EQ(count(kActivity, "fullScreenAdCount"), ads + 1);

    jint calls = count(kAnalytics, "callCount");
    callWithTexts(kAnalytics, "sendScreen", kScreenSignature, {"MenuScene"});
    EXPECT_EQ(count(kAnalytics, "callCount"), calls + 1);
    EXPECT_EQ(lastCall(), u"sendScreen");
    EXPECT_EQ(lastText(0), u"MenuScene");
    EXPECT_TRUE(_log.empty());
}

TEST_F(JniTest, EventsAndTimersArriveInArgumentOrderWithFull64BitNumbers) {
    struct Case {
        const char* method;
        std::vector<std::string> texts;
        jlong number;
    };
    // The numbers probe the width of the argument. Negative values must keep their sign in 64
    // bits, and 5,000,000,000 does not fit 32 bits: cut to its low half it would arrive as
    // 705,032,704.
    const std::vector<Case> cases{
        {"sendEvent", {"runScene", "TaxiScene", " new"}, 0},
        {"sendEvent", {"runScene", "FireScene", "restart"}, static_cast<jlong>(std::int32_t{-5})},
        {"sendEvent", {"All balloons blasted", "JamScene", ""}, std::numeric_limits<std::int32_t>::min()},
        {"sendTimer", {"Time On Scene", "TaxiScene", "More10Sec"}, 12000},
        {"sendTimer", {"Time On Scene", "MenuScene", "More1000Sec"}, std::int64_t{5'000'000'000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.texts[1]);
        callWithTexts(kAnalytics, c.method, kEventSignature, c.texts, c.number);
        // Widens char by char, which is right only because the method names and texts in these
        // cases are plain ASCII.
        EXPECT_EQ(lastCall(), std::u16string(c.method, c.method + std::char_traits<char>::length(c.method)));
        for (int i = 0; i < 3; ++i) {
            const std::string& t = c.texts[static_cast<std::size_t>(i)];
            EXPECT_EQ(lastText(i), std::u16string(t.begin(), t.end())) << i;
        }
        EXPECT_EQ(lastNumber(), c.number);
    }
}

TEST_F(JniTest, TextArrivesAsTheSameCharactersWhateverItsBytes) {
    struct Case {
        std::string utf8;
        std::u16string java;
    };
    // Malformed bytes must become replacement characters instead of reaching Java as they are. The
    // overlong pair gives two and the encoded surrogate three, one for each byte, while the
    // cut-off four-byte character gives a single one for its three bytes. The case with a zero
    // inside passes its length, as the literal would otherwise end at "a".
    const std::vector<Case> cases{
        {"Такси", u"Такси"},
        {"café €", u"café €"},
        {"\xF0\x9F\x9A\x92 fire", u"\U0001F692 fire"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"x\xF0\x9F\x9A", u"x\uFFFD"},            // cut short
        {"\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        callWithTexts(kAnalytics, "sendScreen", kScreenSignature, {c.utf8});
        EXPECT_EQ(lastText(0), c.java) << ::testing::PrintToString(c.utf8);
    }
    // Modified UTF-8 writes a zero character as two bytes, so the C string passed to JNI does not
    // end early.
    EXPECT_EQ(Jni::toModifiedUtf8(std::string("\0", 1)), "\xC0\x80");
    // A character above U+FFFF is written as two surrogates of three bytes each: U+1F692 splits
    // into D83D and DE92, which become ED A0 BD and ED BA 92.
    EXPECT_EQ(Jni::toModifiedUtf8("\xF0\x9F\x9A\x92"), "\xED\xA0\xBD\xED\xBA\x92");
}

TEST_F(JniTest, MissingClassOrMethodFailsWithNothingPending) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
        const char* logged;
    };
    // The cases cover an unknown class, an unknown method, a known method with its arguments in
    // another order, and a known method with an extra argument. The last column is text that the
    // log must contain, so the message has to name what was not found.
    const std::vector<Case> cases{
        {"com/vroomly/game/NoSuchHelper", "sendScreen", kScreenSignature, "com/vroomly/game/NoSuchHelper"},
        {kAnalytics, "sendScreenView", kScreenSignature, "sendScreenView"},
        {kAnalytics, "sendTimer", "(Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;)V", "sendTimer"},
        {kActivity, "showFullScreenAd", "(I)V", "showFullScreenAd(I)V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method + c.signature);
        // Emptied for each case, so that a line from an earlier one cannot satisfy the check.
        _log.clear();
        JniMethodInfo info;
        EXPECT_FALSE(Jni::getStaticMethodInfo(info, c.classPath, c.method, c.signature));
        EXPECT_EQ(info.classID, nullptr);
        EXPECT_EQ(info.methodID, nullptr);
        EXPECT_FALSE(sEnv->ExceptionCheck());
        EXPECT_TRUE(logged(c.logged));
    }
    // A normal call afterwards shows that the failed lookups left the VM usable.
    callWithTexts(kAnalytics, "sendScreen", kScreenSignature, {"StillAlive"});
    EXPECT_EQ(lastText(0), u"StillAlive");
}

TEST_F(JniTest, LookupClearsAnExceptionLeftByAnEarlierCall) {
    // FindClass leaves an exception pending on failure, and most JNI functions must not be called
    // in that state. The lookup therefore has to clear it before it starts its own work.
    EXPECT_EQ(sEnv->FindClass("com/vroomly/game/Gone"), nullptr);
    ASSERT_TRUE(sEnv->ExceptionCheck());
    JniMethodInfo info;
    EXPECT_TRUE(Jni::getStaticMethodInfo(info, kAnalytics, "sendScreen", kScreenSignature));
    EXPECT_FALSE(sEnv->ExceptionCheck());
    sEnv->DeleteLocalRef(info.classID);
}

TEST_F(JniTest, WithoutAVmLookupsFail) {
    Jni::setJavaVM(nullptr);
    JniMethodInfo info;
    EXPECT_EQ(Jni::getEnv(), nullptr);
    EXPECT_FALSE(Jni::getStaticMethodInfo(info, kAnalytics, "sendScreen", kScreenSignature));
    // A failed lookup must leave no environment behind that a caller could go on to use.
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(Jni::newStringUTF(nullptr, "MenuScene"), nullptr);
    EXPECT_TRUE(logged("no Java VM"));
}

TEST_F(JniTest, AnotherThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    jint threads = javaThreads();
    jint ads = count(kActivity, "fullScreenAdCount");
    // The first getEnv attaches the worker, and the second must return the same environment
    // instead of attaching again.
    std::thread worker([] {
        JNIEnv* env = Jni::getEnv();
        EXPECT_NE(env, nullptr);
        EXPECT_EQ(Jni::getEnv(), env);
        callWithTexts(kActivity, "showFullScreenAd", "()V", {});
    });
    worker.join();
    EXPECT_EQ(count(kActivity, "fullScreenAdCount"), ads + 1);
    // Read after join, when the worker has ended. A thread that stayed attached would leave the
    // count one higher.
    EXPECT_EQ(javaThreads(), threads);
}

}  // namespace
