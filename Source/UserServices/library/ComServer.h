#ifndef MORVANE_LIBRARY_COMSERVER_H
#define MORVANE_LIBRARY_COMSERVER_H

/*
 * The binary interface between libmorvane.so and a host that loads it at run time.
 *
 * It has the shape of an in-process automation server: four entry points exported by
 * name, a class factory per control, and a dispatch object per control instance that
 * invokes members by identifier. Result codes, GUIDs, value types and 16-bit Booleans
 * keep their automation values, so a host that binds to the published type library
 * finds the same numbers here. Plain C, so that any host can use it.
 *
 * Registry store: DllRegisterServer and DllUnregisterServer read the location of the
 * host's registry store (a JSON file) from the environment variable named by
 * MV_REGISTRY_STORE_ENV. The host sets it before calling them.
 *
 * Threads: none. Every call runs on the thread that owns the controls, one at a time.
 */

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MV_REGISTRY_STORE_ENV "MORVANE_REGISTRY_STORE"

typedef int32_t MvResult;

#define MV_SUCCEEDED(result) ((result) >= 0)

#define MV_S_OK ((MvResult)0)
#define MV_S_FALSE ((MvResult)1)
#define MV_E_NOTIMPL ((MvResult)0x80004001)
#define MV_E_NOINTERFACE ((MvResult)0x80004002)
#define MV_E_POINTER ((MvResult)0x80004003)
#define MV_E_FAIL ((MvResult)0x80004005)
#define MV_E_OUTOFMEMORY ((MvResult)0x8007000E)
#define MV_E_INVALIDARG ((MvResult)0x80070057)
#define MV_CLASS_E_CLASSNOTAVAILABLE ((MvResult)0x80040111)
#define MV_CONNECT_E_NOCONNECTION ((MvResult)0x80040200)
#define MV_DISP_E_MEMBERNOTFOUND ((MvResult)0x80020003)
#define MV_DISP_E_TYPEMISMATCH ((MvResult)0x80020005)
#define MV_DISP_E_UNKNOWNNAME ((MvResult)0x80020006)
#define MV_DISP_E_EXCEPTION ((MvResult)0x80020009)
#define MV_DISP_E_BADPARAMCOUNT ((MvResult)0x8002000E)
#define MV_SELFREG_E_TYPELIB ((MvResult)0x80040200)
#define MV_SELFREG_E_CLASS ((MvResult)0x80040201)
#define MV_E_RESOURCE_NOT_FOUND ((MvResult)0x80070716)

/* Why a registry store was refused; MorvaneLastError says more. */
#define MV_E_STORE_NOT_SET ((MvResult)0x800700CB)
#define MV_E_STORE_MISSING ((MvResult)0x80070002)
#define MV_E_STORE_UNREADABLE ((MvResult)0x8007001E)
#define MV_E_STORE_CORRUPT ((MvResult)0x8007000D)
#define MV_E_STORE_UNWRITABLE ((MvResult)0x8007001D)

typedef struct MvGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
} MvGuid;

static const MvGuid MV_IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const MvGuid MV_IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const MvGuid MV_IID_IDispatch = {
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

/* The library's own identifiers, fixed for good. */
static const MvGuid MV_LIBID_Morvane = {
    0x36195E24, 0x1DD5, 0x4626, {0x8E, 0xB6, 0x0D, 0x22, 0xE0, 0xCA, 0x19, 0x46}};
static const MvGuid MV_CLSID_Gapping = {
    0x189E72FC, 0x6F15, 0x4180, {0xA3, 0x9D, 0x06, 0xD8, 0xDE, 0xED, 0x27, 0xA8}};
static const MvGuid MV_CLSID_GapBar = {
    0xFD028BBF, 0x5D0E, 0x4B9B, {0x8E, 0xB2, 0xEF, 0xEE, 0x4F, 0x8E, 0x1E, 0xB2}};
static const MvGuid MV_IID__Gapping = {
    0xB5612C4D, 0xA978, 0x46DD, {0xBA, 0x15, 0xD4, 0xE5, 0x17, 0x0D, 0x45, 0x5F}};
static const MvGuid MV_IID__GapBar = {
    0xBC7ABB90, 0x1A0F, 0x43B3, {0x92, 0x9D, 0xC1, 0x72, 0x2E, 0x38, 0x1B, 0xB1}};
static const MvGuid MV_DIID___GapBar = {
    0x59C4AA9A, 0x650E, 0x467D, {0xB1, 0xB4, 0x99, 0x01, 0x77, 0xD3, 0x84, 0xD9}};
static const MvGuid MV_DIID___Gapping = {
    0x9FC7975E, 0x4899, 0x4F8C, {0xA1, 0xE1, 0x78, 0x9B, 0x91, 0x64, 0x8F, 0x02}};
static const MvGuid MV_GUID_GappingCursorModes = {
    0xC9FC7724, 0x16FD, 0x4A83, {0xBB, 0x0D, 0xC5, 0xB8, 0x2D, 0x15, 0x47, 0x17}};

/* 16-bit automation Boolean. */
typedef int16_t MvBool;
#define MV_TRUE ((MvBool)-1)
#define MV_FALSE ((MvBool)0)

/* An engine or host object. On this platform they are C++ objects: see ObjectRef.h. */
typedef struct MvObjectRef MvObjectRef;

typedef enum MvValueType {
    MV_VT_EMPTY = 0,
    MV_VT_I2 = 2,
    MV_VT_I4 = 3,
    MV_VT_R8 = 5,
    MV_VT_STRING = 8,
    MV_VT_OBJECT = 9,
    MV_VT_BOOL = 11
} MvValueType;

/* Or-ed into a value's type: the value is reached through the pointer member. */
#define MV_VT_BYREF 0x4000

/*
 * An automation value. Strings are UTF-8. An argument stays the caller's; a result
 * string is allocated with malloc and belongs to the caller (MvValueClear frees it).
 * An object value points to an MvObjectRef of the caller's; by reference, the callee
 * may put another object into it. Results are never objects.
 */
typedef struct MvValue {
    uint16_t type;
    union {
        int16_t i2;
        int32_t i4;
        double r8;
        char* string;
        MvObjectRef* object;
        MvBool boolean;
        int16_t* byRefI2;
        int32_t* byRefI4;
        double* byRefR8;
        MvBool* byRefBoolean;
    } value;
} MvValue;

static inline void MvValueClear(MvValue* value) {
    if (value->type == MV_VT_STRING) {
        free(value->value.string);
    }
    value->type = MV_VT_EMPTY;
}

/* What a member raised, filled when Invoke answers MV_DISP_E_EXCEPTION. */
typedef struct MvErrorInfo {
    int32_t number;
    char* source;
    char* description;
    char* helpFile;
    int32_t helpContext;
} MvErrorInfo;

static inline void MvErrorInfoClear(MvErrorInfo* error) {
    free(error->source);
    free(error->description);
    free(error->helpFile);
    error->source = NULL;
    error->description = NULL;
    error->helpFile = NULL;
    error->number = 0;
    error->helpContext = 0;
}

/* Invoke kinds; a method that answers a value may also be invoked as a property get. */
#define MV_INVOKE_METHOD 1
#define MV_INVOKE_PROPERTYGET 2
#define MV_INVOKE_PROPERTYPUT 4

/*
 * A host's receiver of a control's events (the control's default event source).
 * It stays the host's and must outlive its advice. A failing handler answers
 * MV_DISP_E_EXCEPTION with the error filled (strings allocated with malloc).
 */
typedef struct MvEventSink MvEventSink;
typedef struct MvEventSinkVtbl {
    MvResult (*Invoke)(MvEventSink* self, int32_t memberId, MvValue* args, uint32_t argCount,
                       MvErrorInfo* error);
} MvEventSinkVtbl;
struct MvEventSink {
    const MvEventSinkVtbl* vtbl;
};

/*
 * A control instance.
 *  QueryInterface: IUnknown, IDispatch or the control's default interface (_Gapping,
 *      _GapBar) answer the same object, with a new reference; Gapping also answers the
 *      host-only MV_IID_GappingBinding (below).
 *  Invoke: args[0] is the first parameter (a property put's value is args[0]); result
 *      may be NULL when no value is wanted; error and argError may be NULL. A member
 *      that raised answers MV_DISP_E_EXCEPTION; a bad argument MV_DISP_E_TYPEMISMATCH
 *      with its index in *argError.
 *  Advise: subscribes a sink to the default event source and answers its cookie.
 *  GetWidget: the control's Qt widget (a QWidget*, owned by the control) for the host
 *      to place; MV_E_NOTIMPL for a control that shows none.
 */
typedef struct MvDispatch MvDispatch;
typedef struct MvDispatchVtbl {
    MvResult (*QueryInterface)(MvDispatch* self, const MvGuid* iid, void** out);
    uint32_t (*AddRef)(MvDispatch* self);
    uint32_t (*Release)(MvDispatch* self);
    MvResult (*GetIDOfName)(MvDispatch* self, const char* name, int32_t* memberId);
    MvResult (*Invoke)(MvDispatch* self, int32_t memberId, uint16_t kind, MvValue* args,
                       uint32_t argCount, MvValue* result, MvErrorInfo* error, uint32_t* argError);
    MvResult (*Advise)(MvDispatch* self, MvEventSink* sink, uint32_t* cookie);
    MvResult (*Unadvise)(MvDispatch* self, uint32_t cookie);
    MvResult (*GetWidget)(MvDispatch* self, void** widget);
} MvDispatchVtbl;
struct MvDispatch {
    const MvDispatchVtbl* vtbl;
};

/*
 * Host-only extension, not part of the published type library: what a host that draws
 * or traces the command needs and _Gapping does not publish. Gapping's dispatch object
 * answers MV_IID_GappingBinding with this interface, of the same object (its AddRef and
 * Release count the control, QueryInterface answers the control's own interfaces).
 *  BoundConnector: puts the connector the command is bound to into *connector (an
 *      MvObjectRef of the caller's), or empties it when the command is bound to none.
 */
static const MvGuid MV_IID_GappingBinding = {
    0xB54E0537, 0x4EA0, 0x4967, {0x88, 0x0F, 0xD9, 0xBF, 0xC4, 0x6F, 0xD0, 0x38}};

typedef struct MvGappingBinding MvGappingBinding;
typedef struct MvGappingBindingVtbl {
    MvResult (*QueryInterface)(MvGappingBinding* self, const MvGuid* iid, void** out);
    uint32_t (*AddRef)(MvGappingBinding* self);
    uint32_t (*Release)(MvGappingBinding* self);
    MvResult (*BoundConnector)(MvGappingBinding* self, MvObjectRef* connector);
} MvGappingBindingVtbl;
struct MvGappingBinding {
    const MvGappingBindingVtbl* vtbl;
};

/*
 * A control's class factory.
 *  CreateInstance: the controls receive their environment when they are made, so the
 *      host passes a site in place of an outer object: a const morvane::GappingSite* for
 *      Gapping, a const morvane::GapBarSite* for GapBar (platform/ControlSites.h). The site is
 *      copied. GapBar needs a QApplication.
 *  LockServer: a non-zero lock keeps the library loaded like a live object.
 */
typedef struct MvClassFactory MvClassFactory;
typedef struct MvClassFactoryVtbl {
    MvResult (*QueryInterface)(MvClassFactory* self, const MvGuid* iid, void** out);
    uint32_t (*AddRef)(MvClassFactory* self);
    uint32_t (*Release)(MvClassFactory* self);
    MvResult (*CreateInstance)(MvClassFactory* self, const void* site, const MvGuid* iid,
                               void** out);
    MvResult (*LockServer)(MvClassFactory* self, int32_t lock);
} MvClassFactoryVtbl;
struct MvClassFactory {
    const MvClassFactoryVtbl* vtbl;
};

/* Resource types for MorvaneFindResource. */
#define MV_RT_BITMAP 2
#define MV_RT_STRING 6
#define MV_RT_VERSION 16

/* The entry points, exported by name. */
#define MV_EXPORT __attribute__((visibility("default")))

MV_EXPORT MvResult DllRegisterServer(void);
MV_EXPORT MvResult DllUnregisterServer(void);
MV_EXPORT MvResult DllGetClassObject(const MvGuid* clsid, const MvGuid* iid, void** out);
/* MV_S_OK when no object is alive and no factory locked, else MV_S_FALSE. */
MV_EXPORT MvResult DllCanUnloadNow(void);

/* The text of the last failure of an entry point on this thread ("" when none). */
MV_EXPORT const char* MorvaneLastError(void);

/*
 * A resource embedded in the library. name is "#" and the number ("#30000", "#101") or
 * the resource's name ("QELVORN417.GAPPING"). A bitmap is a 16-colour device-independent
 * bitmap (info header, palette, pixels); a string is its UTF-8 text; the version block
 * (name "#1") is JSON text. The data lives as long as the library is loaded.
 */
MV_EXPORT MvResult MorvaneFindResource(uint16_t type, const char* name, uint16_t language,
                                       const void** data, size_t* size);

typedef MvResult (*MvDllRegisterServerFn)(void);
typedef MvResult (*MvDllUnregisterServerFn)(void);
typedef MvResult (*MvDllGetClassObjectFn)(const MvGuid*, const MvGuid*, void**);
typedef MvResult (*MvDllCanUnloadNowFn)(void);
typedef const char* (*MvLastErrorFn)(void);
typedef MvResult (*MvFindResourceFn)(uint16_t, const char*, uint16_t, const void**, size_t*);

#ifdef __cplusplus
}
#endif

#endif
