#pragma once
// The records the client interfaces name. Each is defined in the header of its own service
// area; the interfaces only pass pointers to them.

struct UserInfoResponse;
struct RegionResponse;
struct LoginResponse;
struct GetExternalShelvesResponse;
struct PrinterResponse;
struct MaterialResponse;
struct CountryResponse;
struct FileInfoResponse;
struct PrintHistoryResponse;
struct PrintProjectDetailResponse;
struct ProjectInfoResponse;
struct ModelInfoResponse;
struct GCodeInfoResponse;
struct ProgressResponse;
struct AddPrinterResponse;
struct PrinterDetailResponse;
struct MessageCountResponse;
struct MessageListResponse;
struct PrintTaskResponse;
struct TokenResponse;
struct ReasonResponse;
struct PrinterStatusResponse;
struct SlicerConfigResponse;
struct MultiBoxInfoResponse;
struct AccessTokenResponse;
struct PrintOptionsResponse;
struct EngineVersion;
struct UpdateResponse;
struct TaskListResponse;
struct SlicerFileInfoResponse;
struct SendFileToPrintersResponse;
struct PrinterToolResponse;

// Records of the host, passed through unchanged.
struct PrinterFilter;
struct BatchPrintTask;
struct AmsBoxMapping;

// The transfer handle returned by uploadFile and downloadFile.
class Ctrl;
