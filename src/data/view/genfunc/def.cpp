// The template texts of the data-access code. Each reads like the Go it
// produces; $name$ marks a substitution (mg::generate::Fill). Names that sit
// inside Go string literals arrive already quoted (the *_literal variables),
// comment texts arrive already made safe for a line comment.
#include "data/view/genfunc/genfunc.h"

namespace mg::genfunc {

const std::string_view kGenBase = R"(package $package$

import (
	"context"
	"time"

	$gorm_import$
)

var globalIsRelated bool = true // 全局预加载

// prepare for other
type _BaseMgr struct {
	*gorm.DB
	ctx       context.Context
	cancel    context.CancelFunc
	timeout   time.Duration
	isRelated bool
}

// SetTimeOut set timeout
func (obj *_BaseMgr) SetTimeOut(timeout time.Duration) {
	obj.ctx, obj.cancel = context.WithTimeout(context.Background(), timeout)
	obj.timeout = timeout
}

// SetCtx set context
func (obj *_BaseMgr) SetCtx(c context.Context) {
	if c != nil {
		obj.ctx = c
	}
}

// Ctx get context
func (obj *_BaseMgr) GetCtx() context.Context {
	return obj.ctx
}

// Cancel cancel context
func (obj *_BaseMgr) Cancel(c context.Context) {
	obj.cancel()
}

// GetDB get gorm.DB info
func (obj *_BaseMgr) GetDB() *gorm.DB {
	return obj.DB
}

// UpdateDB update gorm.DB info
func (obj *_BaseMgr) UpdateDB(db *gorm.DB) {
	obj.DB = db
}

// GetIsRelated Query foreign key Association.获取是否查询外键关联(gorm.Related)
func (obj *_BaseMgr) GetIsRelated() bool {
	return obj.isRelated
}

// SetIsRelated Query foreign key Association.设置是否查询外键关联(gorm.Related)
func (obj *_BaseMgr) SetIsRelated(b bool) {
	obj.isRelated = b
}

// New new gorm.新gorm
func (obj *_BaseMgr) New() *gorm.DB {
	return obj.DB.Session(&gorm.Session{Context: obj.ctx})
}

// relationDB new statement for one relation load, as gorm's Preload makes it (context, Unscoped, settings)
func (obj *_BaseMgr) relationDB() *gorm.DB {
	tx := obj.DB.Session(&gorm.Session{NewDB: true, Initialized: true, Context: obj.ctx, SkipHooks: obj.DB.Statement.SkipHooks})
	obj.DB.Statement.Settings.Range(func(k, v interface{}) bool {
		tx.Statement.Settings.Store(k, v)
		return true
	})
	tx.Statement.Unscoped = obj.DB.Statement.Unscoped
	return tx
}

type options struct {
	query map[string]interface{}
}

// Option overrides behavior of Connect.
type Option interface {
	apply(*options)
}

type optionFunc func(*options)

func (f optionFunc) apply(o *options) {
	f(o)
}

// OpenRelated 打开全局预加载
func OpenRelated() {
	globalIsRelated = true
}

// CloseRelated 关闭全局预加载
func CloseRelated() {
	globalIsRelated = false
}
)";

const std::string_view kGenLogic = R"(
type _$struct$Mgr struct {
	*_BaseMgr
}

// $struct$Mgr open func
func $struct$Mgr(db *gorm.DB) *_$struct$Mgr {
	if db == nil {
		panic(fmt.Errorf($mgr_need_init$))
	}
	ctx, cancel := context.WithCancel(context.Background())
	return &_$struct$Mgr{_BaseMgr: &_BaseMgr{DB: db.Table($table_literal$).Session(&gorm.Session{}), isRelated: globalIsRelated, ctx: ctx, cancel: cancel, timeout: -1}}
}

// GetTableName get sql table name.获取数据库名字
func (obj *_$struct$Mgr) GetTableName() string {
	return $table_literal$
}

// Get 获取
func (obj *_$struct$Mgr) Get() (result $struct$, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&result).Error
$preload_one$	return
}

// Gets 获取批量结果
func (obj *_$struct$Mgr) Gets() (results []*$struct$, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Find(&results).Error
$preload_many$	return
}

//////////////////////////option case ////////////////////////////////////////////
$with_funcs$
// GetByOption 功能选项模式获取
func (obj *_$struct$Mgr) GetByOption(opts ...Option) (result $struct$, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&result).Error
$preload_one$	return
}

// GetByOptions 批量功能选项模式获取
func (obj *_$struct$Mgr) GetByOptions(opts ...Option) (results []*$struct$, err error) {
	options := options{
		query: make(map[string]interface{}, len(opts)),
	}
	for _, o := range opts {
		o.apply(&options)
	}

	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where(options.query).Find(&results).Error
$preload_many$	return
}

//////////////////////////enume case ////////////////////////////////////////////
$from_funcs$
//////////////////////////primary index case ////////////////////////////////////////////
$primary_funcs$$index_funcs$)";

const std::string_view kGenLogicWith = R"(
// With$field$ $col$获取 $notes$
func (obj *_$struct$Mgr) With$field$($param$ $type$) Option {
	return optionFunc(func(o *options) { o.query[$col_literal$] = $value$ })
}
)";

const std::string_view kGenLogicFrom = R"(
// GetFrom$field$ 通过$col$获取内容 $notes$
func (obj *_$struct$Mgr) GetFrom$field$($param$ $type$) ($from_results$, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where($eq_literal$, $param$).Find(&$from_target$).Error
$from_preload$	return
}

// GetBatchFrom$field$ 批量查找 $notes$
func (obj *_$struct$Mgr) GetBatchFrom$field$($param$s []$type$) (results []*$struct$, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where($in_literal$, $param$s).Find(&results).Error
$preload_many$	return
}
)";

const std::string_view kGenLogicFetchOne = R"(
// $name$ primay or index 获取唯一内容
func (obj *_$struct$Mgr) $name$($params$) (result $struct$, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where($cond_literal$, $args$).Find(&result).Error
$preload_one$	return
}
)";

const std::string_view kGenLogicFetchMany = R"(
// $name$  获取多个内容
func (obj *_$struct$Mgr) $name$($params$) (results []*$struct$, err error) {
	err = obj.DB.WithContext(obj.ctx).Table(obj.GetTableName()).Where($cond_literal$, $args$).Find(&results).Error
$preload_many$	return
}
)";

const std::string_view kGenPreloadOne = R"(	if err == nil && obj.isRelated {
$loads$	}
)";

const std::string_view kGenPreloadMany = R"(	if err == nil && obj.isRelated {
		for i := 0; i < len(results); i++ {
$loads$		}
	}
)";

// Each relation is read by a fresh statement of its own (relationDB of the
// base file), built as gorm's Preload builds the statement of a relation:
// on the manager's connection and context (a transaction stays one), with
// the handle's Unscoped and settings (db.Set, where plugins keep their
// choices), so that a manager of db.Unscoped() loads soft-deleted parents
// and hooks of the parent read the settings. The table, conditions, order
// and limits the manager's handle was narrowed by stay behind: they are for
// the manager's own rows, not for the rows it refers to. Each load takes a
// statement of its own, as chained calls on one would add up.
const std::string_view kGenPreloadLoad = R"(		if $has_key$ {
			err = obj.relationDB().Table($table_literal$).Where($cond_literal$, $row$.$own_field$).Find(&$field$).Error
		}
$check$)";

const std::string_view kGenPreloadLoadPointer = R"(		if $has_key$ {
			var rows []*$type$
			err = obj.relationDB().Table($table_literal$).Where($cond_literal$, $row$.$own_field$).Find(&rows).Error
			if len(rows) > 0 {
				$field$ = rows[0]
			}
		}
$check$)";

const std::string_view kGenPreloadCheck = R"(		if err != nil { // $notes$
			if err != gorm.ErrRecordNotFound { // 非 没找到
				return
			}
		}
)";

std::string_view GetGenPreloadTemp(bool multi) { return multi ? kGenPreloadMany : kGenPreloadOne; }

}  // namespace mg::genfunc
